// How a ticket would have done, whether following a chart beats chance, and whether the numbers
// come up equally often: each rule on a small history worked by hand, and the CLI's answers.
#include "answer_tables.h"
#include "backtest.h"
#include "csv_tables.h"
#include "draw_history.h"
#include "fairness.h"
#include "fixtures.h"
#include "json_answers.h"
#include "overdue.h"
#include "test_support.h"
#include "ticket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <boost/math/distributions/chi_squared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

Draw Five(int a, int b, int c, int d, int e)
{
    return SortedDraw(Draw {
        { static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
            static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e) } });
}

// The five numbers from `first` on.
Draw Run5(int first)
{
    return Five(first, first + 1, first + 2, first + 3, first + 4);
}

void Append(std::vector<Draw>& archive, int count, const Draw& draw)
{
    archive.insert(archive.end(), static_cast<std::size_t>(count), draw);
}

// 210 draws whose 208 before the 209th are made so that every strategy picks differently:
//   0..19    6..10 (20 draws)          block 1 of the 209th draw's window
//   20..39   1..5 (20 draws)           block 1
//   40..103  21..25 (64 draws)         block 1
//   104..155 26..30 (52 draws)         block 2
//   156..181 31..35 (26 draws)         block 3
//   182..194 11..15 (13 draws)         block 4
//   195..207 16..20 (13 draws)         block 5
//   208      1 6 11 16 21              the 209th draw
//   209      7 8 9 17 18               the 210th draw
DrawHistory StrategyHistory()
{
    std::vector<Draw> archive;
    Append(archive, 20, Run5(6));
    Append(archive, 20, Run5(1));
    Append(archive, 64, Run5(21));
    Append(archive, 52, Run5(26));
    Append(archive, 26, Run5(31));
    Append(archive, 13, Run5(11));
    Append(archive, 13, Run5(16));
    archive.push_back(Five(1, 6, 11, 16, 21));
    archive.push_back(Five(7, 8, 9, 17, 18));
    return *DrawHistory::FromArchive(std::move(archive));
}

// 210 draws going round the seven groups 1..5, 6..10, ..., 31..35: over all of them every number
// is drawn exactly 30 times.
DrawHistory RoundRobinHistory()
{
    std::vector<Draw> archive;
    for (int index = 0; index < 210; ++index)
        archive.push_back(Run5(5 * (index % 7) + 1));
    return *DrawHistory::FromArchive(std::move(archive));
}

StrategyPicks PicksFor(const DrawHistory& history, int drawNumber)
{
    return BacktestPicker(history.Archive(), drawNumber - 1).Picks();
}

const StrategyResult& Of(const BacktestResult& result, Strategy strategy)
{
    return result.strategies[static_cast<int>(strategy)];
}

TEST(AnalyzeTicket, CountsEveryDrawByItsMatchesAndListsThreeOrMore)
{
    // 207 fillers of 1..5 share one number with the ticket; then 4, 5 and 0 matches.
    const DrawHistory history
        = HistoryEndingWith({ Run5(31), Five(1, 31, 32, 33, 34), Run5(6) }, 210);
    const TicketResult result = AnalyzeTicket(history, Five(34, 1, 33, 32, 31));
    EXPECT_EQ(result.numbers, Five(1, 31, 32, 33, 34));
    EXPECT_EQ(result.totalDraws, 210);
    EXPECT_EQ(result.matchCounts, (std::array<int, 6> { 1, 207, 0, 0, 1, 1 }));
    ASSERT_EQ(result.draws3OrMore.size(), 2u);
    EXPECT_EQ(result.draws3OrMore[0].archiveIndex, 207);
    EXPECT_EQ(result.draws3OrMore[0].matches, 4);
    EXPECT_EQ(result.draws3OrMore[1].archiveIndex, 208);
    EXPECT_EQ(result.draws3OrMore[1].matches, 5);

    // C(5,k) C(30,5-k) / C(35,5) of 210 draws, adding up to the 210.
    const double expected[] = { 210 * 142506.0 / 324632, 210 * 137025.0 / 324632,
        210 * 40600.0 / 324632, 210 * 4350.0 / 324632, 210 * 150.0 / 324632, 210 / 324632.0 };
    for (int k = 0; k <= 5; ++k)
        EXPECT_DOUBLE_EQ(result.expectedCounts[k], expected[k]) << k;
    EXPECT_NEAR(std::accumulate(result.expectedCounts.begin(), result.expectedCounts.end(), 0.0),
        210, 1e-9);

    const QJsonObject json = TicketJson(result);
    EXPECT_EQ(json["numbers"].toArray(), (QJsonArray { 1, 31, 32, 33, 34 }));
    EXPECT_EQ(json["draws3OrMore"].toArray()[1].toObject(),
        (QJsonObject { { "draw", 209 }, { "date", "1995-08-09" }, { "matches", 5 } }));
}

TEST(Backtest, EachStrategyPicksByItsRuleWithTiesToTheLowerNumber)
{
    const DrawHistory history = StrategyHistory();
    struct Case {
        int draw; // counted from 1
        Strategy strategy;
        Draw picks;
    };
    const Case cases[] = {
        // Counts of the 208 draws before: 21..25 64, 26..30 52, 31..35 26, 1..10 20, 11..20 13.
        { 209, Strategy::frequent208, Run5(21) },
        { 209, Strategy::rare208, Run5(11) }, // 11..15 tie with 16..20
        // 728 x weighted frequency: 1..10 140 (a tie), 21..25 448, 26..30 1456, 31..35 2184,
        // 11..15 2912, 16..20 6760.
        { 209, Strategy::cold, Run5(1) },
        { 209, Strategy::hot, Run5(16) },
        { 209, Strategy::longestAbsent, Run5(6) }, // last drawn in draw 20
        { 209, Strategy::repeat, Run5(16) },
        // One draw on, every block has moved: 1 and 6 drawn once more in draw 209, and the
        // oldest draw of 6..10 left behind.
        { 210, Strategy::frequent208, Run5(21) }, // 21 65, 22..25 64
        { 210, Strategy::rare208, Five(12, 13, 14, 15, 17) }, // 13 each; 11 and 16 have 14
        { 210, Strategy::cold, Five(2, 7, 8, 9, 10) }, // 7..10 133, 2..5 140
        { 210, Strategy::hot, Run5(16) }, // 16 6984, 17..20 6464
        { 210, Strategy::longestAbsent, Five(2, 7, 8, 9, 10) }, // last in draws 20 and 40
        { 210, Strategy::repeat, Five(1, 6, 11, 16, 21) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << StrategyName(c.strategy) << " for draw " << c.draw);
        EXPECT_EQ(PicksFor(history, c.draw)[static_cast<int>(c.strategy)], c.picks);
    }
}

TEST(Backtest, NeverDrawnCountsAsLongestAbsent)
{
    // 30..34 were drawn 208 draws before, 6..29 and 35 never.
    std::vector<Draw> archive { Run5(30) };
    Append(archive, 208, Run5(1));
    const DrawHistory history = *DrawHistory::FromArchive(std::move(archive));
    EXPECT_EQ(PicksFor(history, 209)[static_cast<int>(Strategy::longestAbsent)], Run5(6));
}

TEST(Backtest, MatchesOfTheHandWorkedHistory)
{
    const BacktestResult result = AnalyzeBacktest(StrategyHistory());
    EXPECT_DOUBLE_EQ(result.chanceMean, 25.0 / 35);
    EXPECT_EQ(result.draws, 2);
    // Draw 209 (1 6 11 16 21) shares one number with every strategy's picks; draw 210
    // (7 8 9 17 18) none with frequent208 and repeat, 17 with rare208, 17 and 18 with hot, and
    // 7, 8 and 9 with cold and longestAbsent.
    struct Expected {
        Strategy strategy;
        std::array<int, 6> matchCounts;
        int totalMatches;
    };
    const Expected expected[] = {
        { Strategy::frequent208, { 1, 1, 0, 0, 0, 0 }, 1 },
        { Strategy::rare208, { 0, 2, 0, 0, 0, 0 }, 2 },
        { Strategy::cold, { 0, 1, 0, 1, 0, 0 }, 4 },
        { Strategy::hot, { 0, 1, 1, 0, 0, 0 }, 3 },
        { Strategy::longestAbsent, { 0, 1, 0, 1, 0, 0 }, 4 },
        { Strategy::repeat, { 1, 1, 0, 0, 0, 0 }, 1 },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(StrategyName(e.strategy));
        const StrategyResult& strategy = Of(result, e.strategy);
        EXPECT_EQ(strategy.draws, 2);
        EXPECT_EQ(strategy.matchCounts, e.matchCounts);
        EXPECT_EQ(strategy.totalMatches, e.totalMatches);
        EXPECT_DOUBLE_EQ(*strategy.meanMatches, e.totalMatches / 2.0);
        EXPECT_DOUBLE_EQ(
            *strategy.zScore, (e.totalMatches - 2 * 25.0 / 35) / std::sqrt(2 * 22500.0 / 41650));
    }
    const QJsonArray strategies = BacktestJson(result)["strategies"].toArray();
    ASSERT_EQ(strategies.size(), 6);
    EXPECT_EQ(strategies[2].toObject()["name"].toString(), "cold");
    EXPECT_EQ(strategies[2].toObject()["matchCounts"].toArray(), (QJsonArray { 0, 1, 0, 1, 0, 0 }));
}

TEST(Backtest, HistoryOf208DrawsTestsNothing)
{
    const BacktestResult result = AnalyzeBacktest(HistoryEndingWith({}));
    EXPECT_EQ(result.draws, 0);
    for (const StrategyResult& strategy : result.strategies) {
        EXPECT_EQ(strategy.draws, 0);
        EXPECT_EQ(strategy.totalMatches, 0);
        EXPECT_FALSE(strategy.meanMatches);
        EXPECT_FALSE(strategy.zScore);
    }
    const QJsonObject cold = BacktestJson(result)["strategies"].toArray()[2].toObject();
    EXPECT_TRUE(cold["meanMatches"].isNull());
    EXPECT_TRUE(cold["zScore"].isNull());
    EXPECT_EQ(CsvText(BacktestTable(result)).split('\n')[3], "cold,0,0,,0,0,0,0,0,0,");
}

// Over the whole built-in history: the picks moved on draw by draw are those made afresh, and
// cold and hot are what the 'OVERDUE' chart rates with the draw before as the newest.
TEST(Backtest, MovingOnIsMakingAfreshAndColdIsTheChartsRating)
{
    const DrawHistory history = BuiltInHistory();
    const std::vector<Draw>& archive = history.Archive();
    BacktestPicker moving(archive, ringSize);
    for (int next = ringSize; next < static_cast<int>(archive.size()); ++next) {
        SCOPED_TRACE(next);
        const StrategyPicks picks = moving.Picks();
        ASSERT_EQ(picks, BacktestPicker(archive, next).Picks());

        const OverdueResult chart = AnalyzeOverdue(
            *DrawHistory::FromArchive(std::vector<Draw>(archive.begin(), archive.begin() + next)));
        std::array<std::uint8_t, 35> byScore {};
        std::iota(byScore.begin(), byScore.end(), std::uint8_t { 1 });
        const auto whole = [&](int number) {
            return std::lround(chart.overdueScore[number] * wholeWeightedFrequencyFactor);
        };
        std::stable_sort(byScore.begin(), byScore.end(),
            [&](std::uint8_t a, std::uint8_t b) { return whole(a) > whole(b); });
        Draw coldest;
        std::copy_n(byScore.begin(), 5, coldest.numbers.begin());
        Draw hottest;
        std::stable_sort(byScore.begin(), byScore.end(),
            [&](std::uint8_t a, std::uint8_t b) { return whole(a) < whole(b); });
        std::copy_n(byScore.begin(), 5, hottest.numbers.begin());
        EXPECT_EQ(picks[static_cast<int>(Strategy::cold)], SortedDraw(coldest));
        EXPECT_EQ(picks[static_cast<int>(Strategy::hot)], SortedDraw(hottest));
        if (next + 1 < static_cast<int>(archive.size()))
            moving.Advance();
    }
    const BacktestResult result = AnalyzeBacktest(history);
    EXPECT_EQ(result.draws, 371 - 208);
    for (const StrategyResult& strategy : result.strategies)
        EXPECT_EQ(std::accumulate(strategy.matchCounts.begin(), strategy.matchCounts.end(), 0),
            result.draws);
}

TEST(Fairness, UpperTailInClosedForm)
{
    struct Case {
        double x;
        int degreesOfFreedom;
        double tail;
        double tolerance;
    };
    const Case cases[] = {
        { 0, 34, 1, 0 },
        { 2, 2, std::exp(-1.0), 1e-15 }, // two degrees: e^(-x/2)
        { 6, 4, 4 * std::exp(-3.0), 1e-15 }, // four: e^(-x/2) (1 + x/2)
        // Tabled critical values of 34 degrees of freedom: the 5% and 1% points and the median.
        { 48.602, 34, 0.05, 2e-5 },
        { 56.061, 34, 0.01, 5e-6 },
        { 33.336, 34, 0.5, 5e-5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " with " << c.degreesOfFreedom);
        EXPECT_NEAR(ChiSquareUpperTail(c.x, c.degreesOfFreedom), c.tail, c.tolerance);
    }
    // Far out the tail is a tiny positive number, nearly all of it the last term
    // (x/2)^16 / 16! e^(-x/2), though e^(-x/2) alone is below the smallest double.
    const double lastTerm = std::exp(16 * std::log(775.0) - std::lgamma(17.0) - 775);
    EXPECT_GT(lastTerm, 1e-305);
    EXPECT_GE(ChiSquareUpperTail(1550, 34), lastTerm);
    EXPECT_LT(ChiSquareUpperTail(1550, 34), 1.03 * lastTerm);
}

// Boost.Math's chi-square as a second reckoning, from no chi-square at all to past the largest
// `analyze fairness` can give (34 x the draws, all draws on five numbers), in steps of 0.3%: to
// 1e-12 of the value down to 1e-300, to 1e-300 outright below (see the binomial's in
// pairs_test.cpp for why the hand-written tail stays).
TEST(Fairness, UpperTailAgreesWithBoost)
{
    for (const int degreesOfFreedom : { 2, 4, 34 }) {
        const boost::math::chi_squared_distribution<double> chiSquare(degreesOfFreedom);
        double worst = 0;
        for (double x = 1e-3; x < 34.0 * 32767 * 1.01; x *= 1.003) {
            const double own = ChiSquareUpperTail(x, degreesOfFreedom);
            const double reference = boost::math::cdf(boost::math::complement(chiSquare, x));
            if (std::max(own, reference) < 1e-300) {
                EXPECT_LE(std::abs(own - reference), 1e-300) << x;
                continue;
            }
            worst = std::max(worst, std::abs(own - reference) / std::max(own, reference));
        }
        EXPECT_LE(worst, 1e-12) << degreesOfFreedom << " degrees of freedom";
    }
}

TEST(Fairness, EverySpanOfAHandWorkedHistory)
{
    // Going round seven groups: all 210 draws are perfectly even. The last 208 leave out one
    // drawing of 1..10 (7 x 29 - 208 = -5 for those ten, 7 x 30 - 208 = 2 for the rest); the last
    // 13 hold 1..5 once and the others twice.
    const FairnessResult result = AnalyzeFairness(RoundRobinHistory());
    const FairnessSpan& last208 = result.spans[0];
    EXPECT_EQ(last208.draws, 208);
    EXPECT_DOUBLE_EQ(last208.chiSquare, 34.0 / 30 * (10 * 25 + 25 * 4) / (7.0 * 208));
    EXPECT_EQ(last208.degreesOfFreedom, 34);
    const FairnessSpan& last13 = result.spans[4];
    EXPECT_EQ(last13.draws, 13);
    EXPECT_DOUBLE_EQ(last13.chiSquare, 34.0 / 13);
    const FairnessSpan& all = result.spans[5];
    EXPECT_EQ(all.draws, 210);
    EXPECT_EQ(all.chiSquare, 0);
    EXPECT_EQ(all.pValue, 1);

    // The same five numbers every time is as uneven as it gets: 34 x D in every span.
    const FairnessResult same = AnalyzeFairness(HistoryEndingWith({}));
    const int draws[] = { 208, 104, 52, 26, 13, 208 };
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(same.spans[row].draws, draws[row]);
        EXPECT_NEAR(same.spans[row].chiSquare, 34.0 * draws[row], 1e-9);
        EXPECT_LT(same.spans[row].pValue, 1e-70); // 442 for the last 13
    }
    EXPECT_EQ(CsvText(FairnessTable(same)).split('\n')[5].left(9), "13,13,442");
}

// The one writer of every table `analyze --format csv` prints.
TEST(CsvText, QuotesAsRfc4180AndWritesRealsShortest)
{
    struct Case {
        Figure cell;
        const char* text;
    };
    const Case cases[] = {
        { 7, "7" },
        { -4, "-4" },
        { 0.1, "0.1" },
        { 1.0 / 3, "0.3333333333333333" },
        { 1e-300, "1e-300" },
        { Figure(), "" }, // a value that does not exist
        { std::string("99+"), "99+" },
        { std::string(""), "" },
        { std::string("a,b"), "\"a,b\"" },
        { std::string("say \"hi\""), "\"say \"\"hi\"\"\"" },
        { std::string("\""), "\"\"\"\"" },
        { std::string("two\nlines"), "\"two\nlines\"" },
        { std::string("cr\rhere"), "\"cr\rhere\"" },
        { std::string(" blank and ; kept "), " blank and ; kept " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FigureTable table { { { "first" }, { "second" } }, { { c.cell, 1 } } };
        EXPECT_EQ(CsvText(table), QStringLiteral("first,second\n%1,1\n").arg(c.text));
    }
    // The header is quoted by the same rule, and an empty table is its header alone.
    EXPECT_EQ(CsvText({ { { "a,b" }, { "c" } }, {} }), "\"a,b\",c\n");
}

TEST(Answers, CliPrintsJsonOrCsvAndRefusesWhatDoesNotApply)
{
    const CliRun backtest = RunCli({ "analyze", "backtest", "--builtin" });
    ASSERT_EQ(backtest.status, 0) << backtest.err.toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(backtest.out).object();
    EXPECT_EQ(answer, BacktestJson(AnalyzeBacktest(BuiltInHistory())));

    struct Table {
        QStringList arguments;
        const char* header;
        int rows;
    };
    const Table tables[] = {
        { { "ticket", "--numbers", "35,7,24,27,5" }, "matches,matchCounts,expectedCounts", 6 },
        { { "backtest" },
            "name,draws,totalMatches,meanMatches,matchCounts0,matchCounts1,matchCounts2,"
            "matchCounts3,matchCounts4,matchCounts5,zScore",
            6 },
        { { "fairness" }, "span,draws,chiSquare,degreesOfFreedom,pValue", 6 },
        { { "frequency", "--span", "13" }, "number,drawCounts", 35 },
        { { "conjunction", "--number", "7" }, "number,pairCount", 35 },
        { { "overdue" }, "number,weightedFrequency,overdueScore,barHeight", 35 },
        { { "frequency-chart", "--draw", "100" }, "number,drawCounts,barHeight", 35 },
        { { "regression", "--number", "7" },
            "first,length,hits,meanX,meanY,sxy,sxx,syy,slope,intercept,correlation,corPercent,"
            "regFactor,lineEnd,freqPercent,lineRise",
            5 },
        { { "skip-table", "--span", "all" }, "skip,skipCounts", 100 },
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.arguments.join(' ').toStdString());
        const CliRun run = RunCli(QStringList { "analyze" } + table.arguments
            + QStringList { "--builtin", "--format", "csv" });
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QList<QByteArray> lines = run.out.split('\n');
        EXPECT_EQ(lines.first(), table.header);
        EXPECT_EQ(lines.size(), table.rows + 2); // the header, the rows, and the empty end
        EXPECT_TRUE(lines.last().isEmpty());
    }
    const CliRun ticket = RunCli({ "analyze", "ticket", "--numbers", "1,2,3,4,5", "--builtin" });
    EXPECT_EQ(QJsonDocument::fromJson(ticket.out).object(),
        TicketJson(AnalyzeTicket(BuiltInHistory(), Run5(1))));

    const QStringList refused[] = {
        { "ticket" }, // no random default
        { "ticket", "--numbers", "1,2,3,4" },
        { "ticket", "--numbers", "1,2,3,4,4" },
        { "ticket", "--numbers", "1,2,3,4,5", "--span", "13" },
        { "backtest", "--numbers", "1,2,3,4,5" },
        { "fairness", "--number", "7" },
        { "backtest", "extra" },
        { "main", "--format", "csv" },
        { "patterns", "--format", "csv" },
        { "frequency", "--format", "xml" },
        { "backtest", "--format", "" },
    };
    for (const QStringList& arguments : refused)
        ExpectAnalyzeUsageError(arguments + QStringList { "--builtin" });
    EXPECT_EQ(RunCli({ "render", "backtest", "--out", "x.png" }).status, 2);
}

} // namespace
