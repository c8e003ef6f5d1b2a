#include "csv_tables.h"

#include "app_state.h"
#include "backtest.h"
#include "conjunction.h"
#include "fairness.h"
#include "frequency.h"
#include "frequency_chart.h"
#include "overdue.h"
#include "regression.h"
#include "skip_table.h"
#include "span_name.h"
#include "ticket.h"

#include <QLocale>
#include <QStringList>

#include <optional>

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
    Csv& operator<<(const char* cell) { return *this << QString::fromLatin1(cell); }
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

// A table of one row per number 1..35, one column per array.
template <typename... Arrays>
QString PerNumberTable(const QStringList& header, const Arrays&... columns)
{
    Csv csv(QStringList { QStringLiteral("number") } + header);
    for (int number = 1; number <= 35; ++number) {
        csv << number;
        ((csv << columns[number]), ...);
        csv.EndRow();
    }
    return csv.text();
}

QString FrequencyTable(const AppState& state)
{
    const FrequencyResult result = AnalyzeFrequency(state.history, state.drawsToTest);
    return PerNumberTable({ QStringLiteral("drawCounts") }, result.drawCounts);
}

QString ConjunctionTable(const AppState& state)
{
    const ConjunctionResult result
        = AnalyzeConjunction(state.history, state.testedNumber, state.drawsToTest);
    return PerNumberTable({ QStringLiteral("pairCount") }, result.pairCount);
}

QString OverdueTable(const AppState& state)
{
    const OverdueResult result = AnalyzeOverdue(state.history);
    return PerNumberTable({ QStringLiteral("weightedFrequency"), QStringLiteral("overdueScore"),
                              QStringLiteral("barHeight") },
        result.weightedFrequency, result.overdueScore, result.barHeight);
}

QString FrequencyChartTable(const AppState& state)
{
    const FrequencyChartResult result = AnalyzeFrequencyChart(state.history, state.selectedDraw);
    return PerNumberTable({ QStringLiteral("drawCounts"), QStringLiteral("barHeight") },
        result.drawCounts, result.barHeight);
}

QString RegressionTable(const AppState& state)
{
    const RegressionResult result = AnalyzeRegression(state.history, state.testedNumber);
    Csv csv(QStringLiteral("first,length,hits,meanX,meanY,sxy,sxx,syy,slope,intercept,"
                           "correlation,corPercent,regFactor,lineEnd,freqPercent,lineRise")
                .split(QLatin1Char(',')));
    for (int row = 1; row <= 5; ++row) {
        const SpanRegression& span = result.spans[row];
        csv << span.first << span.length << span.hits << span.meanX << span.meanY << span.sxy
            << span.sxx << span.syy << span.slope << span.intercept << span.correlation
            << span.corPercent << span.regFactor << span.lineEnd << span.freqPercent
            << span.lineRise;
        csv.EndRow();
    }
    return csv.text();
}

QString SkipTableTable(const AppState& state)
{
    const SkipTableResult result
        = AnalyzeSkipTable(state.history, state.testedNumber, state.drawsToTest);
    Csv csv({ QStringLiteral("skip"), QStringLiteral("skipCounts") });
    for (int skip = 0; skip < skipBucketCount; ++skip) {
        // The last bucket holds every skip of 99 draws or more.
        if (skip + 1 == skipBucketCount)
            csv << QStringLiteral("%1+").arg(skip);
        else
            csv << skip;
        csv << result.skipCounts[skip];
        csv.EndRow();
    }
    return csv.text();
}

struct ViewTable {
    const char* view;
    QString (*table)(const AppState& state);
};

const ViewTable viewTables[] = {
    { "frequency", FrequencyTable },
    { "regression", RegressionTable },
    { "conjunction", ConjunctionTable },
    { "overdue", OverdueTable },
    { "skip-table", SkipTableTable },
    { "frequency-chart", FrequencyChartTable },
};

const ViewTable* FindViewTable(const QString& view)
{
    for (const ViewTable& table : viewTables) {
        if (view == QLatin1String(table.view))
            return &table;
    }
    return nullptr;
}

} // namespace

bool HasCsvTable(const QString& view)
{
    return FindViewTable(view) != nullptr;
}

QString CsvTable(const QString& view, const AppState& state)
{
    const ViewTable* table = FindViewTable(view);
    return table ? table->table(state) : QString();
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
