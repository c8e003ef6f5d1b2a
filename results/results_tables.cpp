#include "results_tables.h"

bool ResultsBudget::TakeCells(qint64 copies, qint64 characters)
{
    if (exhausted())
        return false;
    // Checked before adding, so that neither count can overflow on a hostile repeat count.
    if (copies > maxCells - m_cells) {
        Refuse(QStringLiteral("it holds more than %1 cells, far more than any results file")
                   .arg(maxCells));
        return false;
    }
    if (characters > 0 && copies > (maxCharacters - m_characters) / characters) {
        Refuse(QStringLiteral("its cells hold more than %1 characters in all (counting every "
                              "repeated or spanned copy), far more than any results file")
                   .arg(maxCharacters));
        return false;
    }
    m_cells += copies;
    m_characters += copies * characters;
    return true;
}

void ResultsBudget::Refuse(QString why)
{
    if (m_problem.isEmpty())
        m_problem = std::move(why);
}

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
