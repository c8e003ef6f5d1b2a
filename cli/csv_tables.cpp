#include "csv_tables.h"

#include "cli_views.h"
#include "view_tables.h"

#include <QLocale>

#include <type_traits>
#include <variant>

namespace {

QString CsvCell(const QString& text)
{
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

QString FigureText(const Figure& figure)
{
    return std::visit(
        [](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<Value, std::string>)
                return QString::fromStdString(value);
            else if constexpr (std::is_same_v<Value, double>)
                return QString::number(value, 'g', QLocale::FloatingPointShortest);
            else
                return QString::number(value);
        },
        figure);
}

void AddLine(QString& text, const QStringList& cells)
{
    QStringList quoted;
    for (const QString& cell : cells)
        quoted << CsvCell(cell);
    text += quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
}

} // namespace

QString CsvText(const FigureTable& table)
{
    QString text;
    QStringList header;
    for (const FigureColumn& column : table.columns)
        header << QString::fromStdString(column.name);
    AddLine(text, header);
    for (const std::vector<Figure>& row : table.rows) {
        QStringList cells;
        for (const Figure& figure : row)
            cells << FigureText(figure);
        AddLine(text, cells);
    }
    return text;
}

QString ViewCsv(const CliView& view, const Selections& selections, const DrawHistory& history)
{
    return view.csv ? CsvText(BuildViewTable(*view.csv, history, selections)) : QString();
}
