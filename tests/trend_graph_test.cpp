#include "trend_graph.h"

#include "canvas.h"
#include "draw_history.h"
#include "fixtures.h"
#include "test_support.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Point = std::pair<std::int16_t, std::int16_t>;

QImage Painted(const TrendGraphResult& result)
{
    return PaintedClient(PaintTrendGraph, result);
}

bool Holds(const Draw& draw, int number)
{
    return std::find(draw.numbers.begin(), draw.numbers.end(), number) != draw.numbers.end();
}

// A history of `total` draws from `pattern` repeated: the draws that hold 1 are hits for
// number 1.
DrawHistory Repeating(const std::vector<Draw>& pattern, int total)
{
    std::vector<Draw> archive;
    for (int index = 0; index < total; ++index)
        archive.push_back(pattern[static_cast<std::size_t>(index) % pattern.size()]);
    return *DrawHistory::FromArchive(std::move(archive));
}

const Draw hit { { 1, 2, 3, 4, 5 } };
const Draw miss { { 6, 7, 8, 9, 10 } };

TEST(AnalyzeTrendGraph, FromTheFirstDrawOfTheBuiltInHistory)
{
    const DrawHistory history = BuiltInHistory();
    const TrendGraphResult result = AnalyzeTrendGraph(history, 0, 1);
    EXPECT_EQ(result.countText, "371  Draws");
    EXPECT_EQ(result.selectedDateText, "Saturday April 17, 1993");
    EXPECT_EQ(result.endDateText, "Wednesday  February 26, 1997");
    EXPECT_EQ(result.endDraw, 370);
    ASSERT_EQ(result.points.size(), 372u);
    EXPECT_EQ(result.points.front(), Point(7, 220));
    EXPECT_EQ(result.points[1].first, 8);
    EXPECT_EQ(result.points.back().first, 378);
}

TEST(AnalyzeTrendGraph, SpanOfOneDrawIsOneSegment)
{
    const DrawHistory history = BuiltInHistory();
    const Draw& newest = history.Archive()[370];
    int missing = 1;
    while (Holds(newest, missing))
        ++missing;
    struct Case {
        int number;
        Point end;
    };
    const Case cases[] = {
        { newest.numbers[0], { 8, 213 } }, // 220 - 6.6 = 213.4
        { newest.numbers[4], { 8, 213 } }, { missing, { 8, 221 } }, // 220 + 1.1 = 221.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const TrendGraphResult result = AnalyzeTrendGraph(history, 370, c.number);
        EXPECT_EQ(result.countText, "1 Draw");
        EXPECT_EQ(result.endDraw, 370);
        EXPECT_EQ(result.selectedDateText, "Wednesday February 26, 1997");
        EXPECT_EQ(result.endDateText, "Wednesday  February 26, 1997");
        EXPECT_EQ(result.points, (std::vector<Point> { { 7, 220 }, c.end }));
    }
}

TEST(AnalyzeTrendGraph, ShowsAtMost600Draws)
{
    const DrawHistory history = HistoryEndingWith({}, 1000);
    struct Case {
        int selectedDraw;
        const char* countText;
        int endDraw;
    };
    const Case cases[] = {
        { 0, "600  Draws", 599 }, // span 1000
        { 399, "600  Draws", 998 }, // span 601
        { 400, "600  Draws", 999 }, // span 600
        { 401, "599  Draws", 999 },
        { 998, "2  Draws", 999 },
        { 999, "1 Draw", 999 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedDraw);
        const TrendGraphResult result = AnalyzeTrendGraph(history, c.selectedDraw, 1);
        EXPECT_EQ(result.countText, c.countText);
        EXPECT_EQ(result.endDraw, c.endDraw);
        EXPECT_EQ(result.endDateText, EndDateText(c.endDraw));
        ASSERT_EQ(result.points.size(), static_cast<std::size_t>(c.endDraw - c.selectedDraw + 2));
        EXPECT_EQ(result.points.back().first, 7 + c.endDraw - c.selectedDraw + 1);
        EXPECT_LE(result.points.back().first, 607);
    }
}

TEST(AnalyzeTrendGraph, OneHitInSevenDrawsComesBackToTheLevelLineExactly)
{
    // Six misses and a hit, over and over: after every seventh draw the level is 220 exactly,
    // for all 600 draws shown (85 rounds), where adding 1.1 and -6.6 in binary fractions
    // drifts below whole values and lifts some of these points a pixel.
    const DrawHistory history = Repeating({ miss, miss, miss, miss, miss, miss, hit }, 700);
    const TrendGraphResult result = AnalyzeTrendGraph(history, 0, 1);
    ASSERT_EQ(result.points.size(), 601u);
    for (std::size_t k = 7; k <= 600; k += 7)
        ASSERT_EQ(result.points[k], Point(7 + static_cast<int>(k), 220)) << k;
    // Within a round: 220 + 1.1 j for the j-th miss, cut toward zero.
    const std::int16_t withinRound[] = { 221, 222, 223, 224, 225, 226, 220 };
    for (std::size_t j = 0; j < 7; ++j)
        EXPECT_EQ(result.points[589 + j].second, withinRound[j]) << j;
    EXPECT_EQ(result.trendLevel, 2200 + 11 * 5); // 600 = 85 rounds and five misses

    // The same with the hit first: 213.4, then 214.5, ... back to 220 at the seventh.
    const TrendGraphResult hitFirst
        = AnalyzeTrendGraph(Repeating({ hit, miss, miss, miss, miss, miss, miss }, 208), 0, 1);
    const std::int16_t expected[] = { 220, 213, 214, 215, 216, 217, 218, 220 };
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(hitFirst.points[k].second, expected[k]) << k;
}

TEST(AnalyzeTrendGraph, LevelsAboveTheWindowAreCutTowardZero)
{
    // Number 1 in every draw: 220 - 6.6 k. After 33 draws 2.2, after 34 -4.4, which is cut to
    // -4, not -5.
    const TrendGraphResult result = AnalyzeTrendGraph(Repeating({ hit }, 208), 0, 1);
    EXPECT_EQ(result.points[33], Point(40, 2));
    EXPECT_EQ(result.points[34], Point(41, -4));
    EXPECT_EQ(result.points[200], Point(207, -1100)); // 220 - 1320
}

TEST(PaintTrendGraph, LevelLineGuidesAndTheTrend)
{
    const TrendGraphResult result = AnalyzeTrendGraph(BuiltInHistory(), 370, 1);
    const QImage image = Painted(result);
    EXPECT_EQ(image.pixel(300, 220), ToQRgb(Blue)); // the level line
    EXPECT_EQ(image.pixel(609, 220), ToQRgb(Blue));
    // Dotted guides 18 pixels apart: Yellow with LightGray gaps, nine above and nine below.
    for (int k = 1; k <= 9; ++k) {
        for (const int y : { 220 - 18 * k, 220 + 18 * k }) {
            int yellow = 0;
            int gaps = 0;
            for (int x = 20; x < 600; ++x) {
                yellow += image.pixel(x, y) == ToQRgb(Yellow);
                gaps += image.pixel(x, y) == ToQRgb(LightGray);
            }
            EXPECT_GT(yellow, 200) << y;
            EXPECT_GT(gaps, 200) << y;
        }
    }
    // The one segment of the span, (7, 220) to (8, 221), in Red; nothing of it further right.
    EXPECT_EQ(image.pixel(8, 221), ToQRgb(Red));
    EXPECT_NE(image.pixel(12, 221), ToQRgb(Red));
    // The labels at the right stay inside the frame.
    for (int y = 2; y < 437; ++y) {
        ASSERT_EQ(image.pixel(636, y), ToQRgb(Red)) << y;
        ASSERT_EQ(image.pixel(635, y), ToQRgb(Red)) << y;
    }
}

} // namespace
