#include "csv_tables.h"

#include "cli_views.h"

#include "draw_history.h"
#include "selection.h"
#include "backtest.h"
#include "fairness.h"
#include "pairs.h"
#include "span_name.h"
#include "ticket.h"
#include "view_tables.h"

#include <QLocale>
#include <QStringList>

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace {

// One table, built a row at a time.
class Csv {
public:
    explicit Csv(const QStringList& header) { AddLine(header); }

    Csv& operator<<(const QString& cell)
    {
        m_row << cell;
        return *this;
    }
    Csv& operator<<(const char* cell) { return *this << QString::fromUtf8(cell); }
    Csv& operator<<(int value) { return *this << QString::number(value); }
    Csv& operator<<(double value)
    {
        return *this << QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    Csv& operator<<(const std::optional<double>& value)
    {
        return value ? *this << *value : *this << QString();
    }
    void EndRow()
    {
        AddLine(m_row);
        m_row.clear();
    }
    QString text() const { return m_text; }

private:
    void AddLine(const QStringList& cells) { m_text += cells.join(QLatin1Char(',')) + '\n'; }

    QString m_text;
    QStringList m_row;
};

// The CSV of a view's table: every column, the pixel columns too.
QString FigureCsv(const FigureTable& table)
{
    QStringList header;
    for (const FigureColumn& column : table.columns)
        header << QString::fromStdString(column.name);
    Csv csv(header);
    for (const std::vector<Figure>& row : table.rows) {
        for (const Figure& figure : row) {
            std::visit(
                [&csv](const auto& value) {
                    using Value = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, std::monostate>)
                        csv << QString();
                    else if constexpr (std::is_same_v<Value, std::string>)
                        csv << QString::fromStdString(value);
                    else
                        csv << value;
                },
                figure);
        }
        csv.EndRow();
    }
    return csv.text();
}

} // namespace

bool HasCsvTable(const QString& view)
{
    const CliView* found = FindCliView(view);
    return found && found->csv;
}

QString CsvTable(const QString& view, const Selections& selections, const DrawHistory& history)
{
    const CliView* found = FindCliView(view);
    return found && found->csv ? FigureCsv(BuildViewTable(*found->csv, history, selections))
                               : QString();
}

QString TicketCsv(const TicketResult& result)
{
    Csv csv({ QStringLiteral("matches"), QStringLiteral("matchCounts"),
        QStringLiteral("expectedCounts") });
    for (int k = 0; k <= 5; ++k) {
        csv << k << result.matchCounts[k] << result.expectedCounts[k];
        csv.EndRow();
    }
    return csv.text();
}

QString BacktestCsv(const BacktestResult& result)
{
    QStringList header { QStringLiteral("name"), QStringLiteral("draws"),
        QStringLiteral("totalMatches"), QStringLiteral("meanMatches") };
    for (int k = 0; k <= 5; ++k)
        header << QStringLiteral("matchCounts%1").arg(k);
    Csv csv(header << QStringLiteral("zScore"));
    for (const StrategyResult& strategy : result.strategies) {
        csv << StrategyName(strategy.strategy) << strategy.draws << strategy.totalMatches
            << strategy.meanMatches;
        for (const int count : strategy.matchCounts)
            csv << count;
        csv << strategy.zScore;
        csv.EndRow();
    }
    return csv.text();
}

QString FairnessCsv(const FairnessResult& result)
{
    Csv csv({ QStringLiteral("span"), QStringLiteral("draws"), QStringLiteral("chiSquare"),
        QStringLiteral("degreesOfFreedom"), QStringLiteral("pValue") });
    for (std::size_t row = 0; row < result.spans.size(); ++row) {
        const FairnessSpan& span = result.spans[row];
        // The spans in the table's order, the last since the first draw.
        csv << SpanName(static_cast<int>(row) + 1) << span.draws << span.chiSquare
            << span.degreesOfFreedom << span.pValue;
        csv.EndRow();
    }
    return csv.text();
}

QString PairsCsv(const PairsResult& result)
{
    QStringList header;
    for (int place = 1; place <= result.size; ++place)
        header << QStringLiteral("number%1").arg(place);
    Csv csv(header << QStringLiteral("count") << QStringLiteral("expected")
                   << QStringLiteral("pValue") << QStringLiteral("pValueAll"));
    for (const PairsCombination& combination : result.combinations) {
        for (int place = 0; place < result.size; ++place)
            csv << int { combination.numbers[static_cast<std::size_t>(place)] };
        csv << combination.count << combination.expected << combination.pValue
            << combination.pValueAll;
        csv.EndRow();
    }
    return csv.text();
}
