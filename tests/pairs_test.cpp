// The pair and triplet table: the binomial tail against exact values, the counts of a history
// built so that they are known, the same counts over the built-in history against the
// conjunction analyzer's, and the CLI's answer.
#include "pairs.h"

#include "answer_tables.h"
#include "cli_run.h"
#include "conjunction.h"
#include "csv_tables.h"
#include "draw_history.h"
#include "json_pairs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <boost/math/distributions/binomial.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using Numbers = std::array<std::uint8_t, 3>;

// The tails were worked out in exact rational arithmetic (the sum of C(n,x) p^x q^(n-x) as
// fractions) and rounded to the nearest double.
TEST(BinomialUpperTail, MatchesExactValues)
{
    constexpr double pair = 2.0 / 119;
    constexpr double triplet = 2.0 / 1309;
    struct Case {
        int count;
        int trials;
        double chance;
        double tail;
    };
    const Case cases[] = {
        { 1, 208, pair, 0.9705631541546035 }, // 1 - (117/119)^208
        { 4, 208, pair, 0.4633665941266227 }, // just above the mean of 3.5
        { 10, 208, pair, 0.0029922960577209823 },
        { 13, 13, pair, 8.536492154596042e-24 }, // (2/119)^13, every trial
        { 2, 371, triplet, 0.11100259579052932 },
        { 5, 371, triplet, 0.0002987196103960598 },
        { 50, 32767, triplet, 0.5224661583081709 }, // below the mean of 50.06
        { 620, 32767, pair, 0.001832171105671173 },
        { 1104, 32767, pair, 1.3598065660404548e-97 }, // twice the mean: far out in the tail
        { 160, 210, pair, 3.7983358430432473e-236 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.trials);
        EXPECT_NEAR(BinomialUpperTail(c.count, c.trials, c.chance) / c.tail, 1, 1e-12);
    }
    EXPECT_EQ(BinomialUpperTail(0, 32767, pair), 1);
    EXPECT_EQ(BinomialUpperTail(-1, 13, pair), 1);
    EXPECT_EQ(BinomialUpperTail(14, 13, pair), 0);
    // (2/1309)^32767 is far below the smallest double: 0, not a NaN or an overflow.
    EXPECT_EQ(BinomialUpperTail(32767, 32767, triplet), 0);
}

// Boost.Math's binomial as a second, independent reckoning of every tail `analyze pairs` can ask
// for: each span's length, the built-in history's (371) and the longest one's, every count. The
// two agree to 1e-12 of the value down to 1e-300; below, where a double has fewer digits left
// (subnormal from 2.2e-308), they agree to 1e-300 outright. They are not the same to the last
// bit, and the printed p-values are the shortest text of the double, so the hand-written tail
// stays what `analyze` uses: with Boost's every pairs and fairness output would change digits.
TEST(BinomialUpperTail, AgreesWithBoostOverEveryCount)
{
    for (const double chance : { 2.0 / 119, 2.0 / 1309 }) {
        for (const int trials :
            { 1, 2, 13, 26, 52, 104, 208, 209, 210, 371, 5000, 32767 }) { // 371: the built-in
            const boost::math::binomial_distribution<double> binomial(trials, chance);
            double worst = 0;
            for (int count = 1; count <= trials; ++count) {
                const double own = BinomialUpperTail(count, trials, chance);
                const double reference
                    = boost::math::cdf(boost::math::complement(binomial, count - 1));
                const double difference = std::abs(own - reference);
                if (std::max(own, reference) < 1e-300) {
                    EXPECT_LE(difference, 1e-300) << count << " of " << trials;
                    continue;
                }
                worst = std::max(worst, difference / std::max(own, reference));
            }
            EXPECT_LE(worst, 1e-12) << trials << " trials, chance " << chance;
        }
    }
}

void Append(std::vector<Draw>& archive, int count, const Draw& draw)
{
    archive.insert(archive.end(), static_cast<std::size_t>(count), draw);
}

// 210 draws whose pairs are known by construction:
//   0..99     1 2 3 4 5      (1,2) 100, and 100 for each of the other 9 pairs of 1..5
//   100..159  1 2 6 7 8      (1,2) 60 more, 60 for each of the other 9 pairs of these
//   160..209  9 10 11 12 13  50 for each of the 10 pairs of 9..13
// (1,2) is drawn 160 times; the other 566 pairs never. The last 208 draws lose two of 1..5.
DrawHistory KnownPairsHistory()
{
    std::vector<Draw> archive;
    Append(archive, 100, Draw { { 1, 2, 3, 4, 5 } });
    Append(archive, 60, Draw { { 1, 2, 6, 7, 8 } });
    Append(archive, 50, Draw { { 9, 10, 11, 12, 13 } });
    return *DrawHistory::FromArchive(std::move(archive));
}

// The numbers a..b's pairs (or triplets) in ascending order, each with `count`.
std::vector<std::pair<Numbers, int>> AllOf(std::vector<int> numbers, int size, int count)
{
    std::vector<std::pair<Numbers, int>> rows;
    const int n = static_cast<int>(numbers.size());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const auto a = static_cast<std::uint8_t>(numbers[i]);
            const auto b = static_cast<std::uint8_t>(numbers[j]);
            if (size == 2) {
                rows.push_back({ { a, b, 0 }, count });
                continue;
            }
            for (int k = j + 1; k < n; ++k)
                rows.push_back({ { a, b, static_cast<std::uint8_t>(numbers[k]) }, count });
        }
    }
    return rows;
}

TEST(AnalyzePairs, CountsAndOrderOfAHistoryBuiltForThem)
{
    struct Case {
        int drawsToTest;
        int size;
        int draws;
        // The leading rows of the table, in order; every other combination counts 0.
        std::vector<std::pair<Numbers, int>> leading;
    };
    const auto join = [](std::vector<std::vector<std::pair<Numbers, int>>> parts) {
        std::vector<std::pair<Numbers, int>> rows;
        for (const auto& part : parts)
            rows.insert(rows.end(), part.begin(), part.end());
        return rows;
    };
    // The pairs of 1 2 6 7 8 without (1,2), which also belongs to 1..5.
    std::vector<std::pair<Numbers, int>> sixties = AllOf({ 1, 2, 6, 7, 8 }, 2, 60);
    sixties.erase(sixties.begin());
    std::vector<std::pair<Numbers, int>> hundreds = AllOf({ 1, 2, 3, 4, 5 }, 2, 100);
    hundreds.erase(hundreds.begin());
    std::vector<std::pair<Numbers, int>> last208 = AllOf({ 1, 2, 3, 4, 5 }, 2, 98);
    last208.erase(last208.begin());
    const Case cases[] = {
        { 6, 2, 210,
            join({ { { { 1, 2, 0 }, 160 } }, hundreds, sixties,
                AllOf({ 9, 10, 11, 12, 13 }, 2, 50) }) },
        { 1, 2, 208,
            join({ { { { 1, 2, 0 }, 158 } }, last208, sixties,
                AllOf({ 9, 10, 11, 12, 13 }, 2, 50) }) },
        // No triplet of 1..5 is one of 1 2 6 7 8: (1,2,3) .. (3,4,5), then (1,2,6) .. (6,7,8).
        { 6, 3, 210,
            join({ AllOf({ 1, 2, 3, 4, 5 }, 3, 100), AllOf({ 1, 2, 6, 7, 8 }, 3, 60),
                AllOf({ 9, 10, 11, 12, 13 }, 3, 50) }) },
    };
    const DrawHistory history = KnownPairsHistory();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "span " << c.drawsToTest << ", size " << c.size);
        const PairsResult result = AnalyzePairs(history, c.drawsToTest, c.size);
        EXPECT_EQ(result.draws, c.draws);
        EXPECT_EQ(result.size, c.size);
        ASSERT_EQ(result.combinations.size(), c.size == 2 ? 595u : 6545u);
        for (std::size_t row = 0; row < c.leading.size(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(result.combinations[row].numbers, c.leading[row].first);
            EXPECT_EQ(result.combinations[row].count, c.leading[row].second);
        }
        // Then the combinations never drawn, from the lowest numbers to the highest.
        const PairsCombination& firstZero = result.combinations[c.leading.size()];
        EXPECT_EQ(firstZero.numbers, (c.size == 2 ? Numbers { 1, 9, 0 } : Numbers { 1, 2, 9 }));
        EXPECT_EQ(firstZero.count, 0);
        EXPECT_EQ(result.combinations.back().numbers,
            (c.size == 2 ? Numbers { 34, 35, 0 } : Numbers { 33, 34, 35 }));
        EXPECT_EQ(result.combinations.back().count, 0);
    }
}

TEST(AnalyzePairs, ChanceBesideEachCount)
{
    const PairsResult pairs = AnalyzePairs(KnownPairsHistory(), 6, 2);
    for (const PairsCombination& combination : pairs.combinations)
        ASSERT_DOUBLE_EQ(combination.expected, 210 * 2.0 / 119);
    // The most drawn pair, far out: 595 x its tail, well below the cap.
    const PairsCombination& top = pairs.combinations.front();
    EXPECT_NEAR(top.pValue / 3.7983358430432473e-236, 1, 1e-12);
    EXPECT_DOUBLE_EQ(top.pValueAll, 595 * top.pValue);
    // Never drawn: a count at least 0 is certain, and the correction stays at 1.
    EXPECT_EQ(pairs.combinations.back().pValue, 1);
    EXPECT_EQ(pairs.combinations.back().pValueAll, 1);

    // The last 13 draws of 9..13 against 6545 triplets: (2/1309)^13 x 6545 is far below 1,
    // whereas a count of 1 in 13 draws (about 2 %) x 6545 is capped at 1.
    std::vector<Draw> archive(195, Draw { { 1, 2, 3, 4, 14 } });
    Append(archive, 12, Draw { { 9, 10, 11, 12, 13 } });
    archive.push_back(Draw { { 9, 10, 11, 20, 21 } });
    const PairsResult triplets = AnalyzePairs(*DrawHistory::FromArchive(archive), 5, 3);
    EXPECT_EQ(triplets.draws, 13);
    const PairsCombination& most = triplets.combinations.front();
    EXPECT_EQ(most.numbers, (Numbers { 9, 10, 11 }));
    EXPECT_EQ(most.count, 13);
    EXPECT_DOUBLE_EQ(most.expected, 13 * 2.0 / 1309);
    EXPECT_NEAR(most.pValue / std::pow(2.0 / 1309, 13), 1, 1e-12);
    EXPECT_DOUBLE_EQ(most.pValueAll, 6545 * most.pValue);
    const auto once = std::find_if(triplets.combinations.begin(), triplets.combinations.end(),
        [](const PairsCombination& combination) { return combination.count == 1; });
    ASSERT_NE(once, triplets.combinations.end());
    EXPECT_EQ(once->numbers, (Numbers { 9, 10, 20 }));
    EXPECT_NEAR(once->pValue, 1 - std::pow(1 - 2.0 / 1309, 13), 1e-15);
    EXPECT_EQ(once->pValueAll, 1);
}

// Over the built-in history: each pair's count is the conjunction analyzer's for each span, a
// pair's triplets hold it three times over, and the table is in its order.
TEST(AnalyzePairs, BuiltInHistoryAgreesWithTheConjunctionAnalyzer)
{
    const DrawHistory history = BuiltInHistory();
    for (int drawsToTest = 1; drawsToTest <= 6; ++drawsToTest) {
        SCOPED_TRACE(drawsToTest);
        const PairsResult pairs = AnalyzePairs(history, drawsToTest, 2);
        const PairsResult triplets = AnalyzePairs(history, drawsToTest, 3);
        EXPECT_EQ(pairs.draws, drawsToTest < 6 ? spanTable[drawsToTest].spanLength : 371);
        std::map<std::pair<int, int>, int> pairCount;
        for (const PairsCombination& pair : pairs.combinations)
            pairCount[{ pair.numbers[0], pair.numbers[1] }] = pair.count;
        ASSERT_EQ(pairCount.size(), 595u);
        if (drawsToTest < 6) {
            for (int a = 1; a <= 35; ++a) {
                const ConjunctionResult conjunction = AnalyzeConjunction(history, a, drawsToTest);
                for (int b = a + 1; b <= 35; ++b)
                    ASSERT_EQ((pairCount[{ a, b }]), conjunction.pairCount[b]) << a << ' ' << b;
            }
        }
        std::map<std::pair<int, int>, int> inTriplets;
        for (const PairsCombination& triplet : triplets.combinations) {
            const auto& [a, b, c] = triplet.numbers;
            for (const auto& key : { std::pair<int, int> { a, b }, { a, c }, { b, c } })
                inTriplets[key] += triplet.count;
        }
        // Each draw holding a and b holds three triplets with them.
        std::map<std::pair<int, int>, int> tripled = pairCount;
        for (auto& [key, count] : tripled)
            count *= 3;
        EXPECT_EQ(inTriplets, tripled);
        for (const PairsResult* result : { &pairs, &triplets }) {
            const auto& rows = result->combinations;
            EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
                return x.count != y.count ? x.count > y.count : x.numbers < y.numbers;
            }));
            for (const PairsCombination& row : rows) {
                ASSERT_EQ(row.pValue,
                    BinomialUpperTail(
                        row.count, result->draws, result->size == 2 ? pairChance : tripletChance));
                ASSERT_EQ(
                    row.pValueAll, std::min(1.0, (result->size == 2 ? 595 : 6545) * row.pValue));
            }
        }
    }
}

TEST(AnalyzePairs, CliPrintsTheTableAndRefusesWhatDoesNotApply)
{
    const CliRun byDefault = RunCli({ "analyze", "pairs", "--builtin" });
    ASSERT_EQ(byDefault.status, 0) << byDefault.err.toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(byDefault.out).object();
    EXPECT_EQ(answer.keys(), (QStringList { "combinations", "draws", "size", "span" }));
    EXPECT_EQ(answer["span"], "208");
    EXPECT_EQ(answer["draws"], 208);
    EXPECT_EQ(answer["size"], 2);
    const QJsonArray combinations = answer["combinations"].toArray();
    ASSERT_EQ(combinations.size(), 595);
    const QJsonObject first = combinations[0].toObject();
    EXPECT_EQ(
        first.keys(), (QStringList { "count", "expected", "numbers", "pValue", "pValueAll" }));
    EXPECT_EQ(first["numbers"].toArray().size(), 2);
    EXPECT_EQ(answer, PairsJson(AnalyzePairs(BuiltInHistory(), 1, 2)));

    const CliRun triplets
        = RunCli({ "analyze", "pairs", "--span", "all", "--size", "3", "--builtin" });
    ASSERT_EQ(triplets.status, 0) << triplets.err.toStdString();
    const QJsonObject all = QJsonDocument::fromJson(triplets.out).object();
    EXPECT_EQ(all["span"], "all");
    EXPECT_EQ(all["draws"], 371);
    EXPECT_EQ(all["combinations"].toArray()[0].toObject()["numbers"].toArray().size(), 3);
    EXPECT_EQ(all, PairsJson(AnalyzePairs(BuiltInHistory(), 6, 3)));

    struct Table {
        QStringList arguments;
        const char* header;
        int rows;
    };
    const Table tables[] = {
        { { "--span", "13" }, "number1,number2,count,expected,pValue,pValueAll", 595 },
        { { "--size", "3" }, "number1,number2,number3,count,expected,pValue,pValueAll", 6545 },
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.arguments.join(' ').toStdString());
        const CliRun run = RunCli(QStringList { "analyze", "pairs" } + table.arguments
            + QStringList { "--builtin", "--format", "csv" });
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QList<QByteArray> lines = run.out.split('\n');
        EXPECT_EQ(lines.first(), table.header);
        EXPECT_EQ(lines.size(), table.rows + 2); // the header, the rows, and the empty end
        EXPECT_TRUE(lines.last().isEmpty());
    }
    EXPECT_EQ(RunCli({ "analyze", "pairs", "--span", "13", "--builtin", "--format", "csv" }).out,
        CsvText(PairsTable(AnalyzePairs(BuiltInHistory(), 5, 2))).toUtf8());

    const QStringList refused[] = {
        { "pairs", "--size", "4" },
        { "pairs", "--size", "" },
        { "pairs", "--span", "7" },
        { "pairs", "--number", "7" },
        { "pairs", "--numbers", "1,2,3,4,5" },
        { "frequency", "--size", "3" },
        { "fairness", "--size", "2" },
    };
    for (const QStringList& arguments : refused)
        ExpectAnalyzeUsageError(arguments + QStringList { "--builtin" });
    EXPECT_EQ(RunCli({ "render", "pairs", "--out", "x.png" }).status, 2);
}

} // namespace
