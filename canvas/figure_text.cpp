#include "figure_text.h"

#include <QLocale>
#include <QStringList>

#include <type_traits>
#include <variant>

namespace {

QString QuotedCell(const QString& text, QChar separator)
{
    const bool quoted = text.contains(separator) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

void AddLine(QString& text, const QStringList& cells, QChar separator)
{
    QStringList quoted;
    for (const QString& cell : cells)
        quoted << QuotedCell(cell, separator);
    text += quoted.join(separator) + QLatin1Char('\n');
}

QString SeparatedText(const FigureTable& table, QChar separator)
{
    QString text;
    QStringList header;
    for (const FigureColumn& column : table.columns)
        header << QString::fromStdString(column.name);
    AddLine(text, header, separator);
    for (const std::vector<Figure>& row : table.rows) {
        QStringList cells;
        for (const Figure& figure : row)
            cells << FigureText(figure);
        AddLine(text, cells, separator);
    }
    return text;
}

} // namespace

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

QString CsvText(const FigureTable& table)
{
    return SeparatedText(table, QLatin1Char(','));
}

QString TsvText(const FigureTable& table)
{
    return SeparatedText(table, QLatin1Char('\t'));
}
