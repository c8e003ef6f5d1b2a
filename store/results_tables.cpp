#include "results_tables.h"

std::string TableText(const ResultsTable& table)
{
    QString text;
    for (const QStringList& row : table.rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            // A cell is a field already: a quote in it would open a quoted field for the row
            // reader and hide the tabs after it.
            QString cell = row[column];
            text += cell.replace(QLatin1Char('"'), QLatin1Char(' '));
        }
        text += QLatin1Char('\n');
    }
    return text.toStdString();
}
