/*
 * Flattens a table to UTF-8 text: tabs between cells, a newline after every row.
 */
#include "results_tables.h"

std::string TableText(const ResultsTable& table)
{
    QString text;
    for (const QStringList& row : table.rows) {
        text += row.join(QLatin1Char('\t'));
        text += QLatin1Char('\n');
    }
    return text.toStdString();
}
