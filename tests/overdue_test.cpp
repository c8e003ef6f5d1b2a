#include "overdue.h"

#include "app_state.h"
#include "canvas.h"
#include "draw_history.h"
#include "fixtures.h"
#include "json_overdue.h"
#include "test_support.h"

#include <QImage>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

constexpr Draw lowFive { { 1, 2, 3, 4, 5 } };
constexpr Draw nextFive { { 6, 7, 8, 9, 10 } };

QImage Painted(const OverdueResult& result)
{
    return PaintedClient(PaintOverdue, result);
}

// Records 1..195 hold 1..5 and records 196..208 hold 6..10.
DrawHistory NewestBlockOfOtherNumbers()
{
    return HistoryEndingWith(std::vector<Draw>(13, nextFive));
}

bool RowHas(const QImage& image, int y, int fromX, int toX, Colour colour)
{
    for (int x = fromX; x <= toX; ++x) {
        if (image.pixel(x, y) == ToQRgb(colour))
            return true;
    }
    return false;
}

TEST(AnalyzeOverdue, EveryDrawTheSameFiveNumbers)
{
    const OverdueResult result = AnalyzeOverdue(HistoryEndingWith({}));
    EXPECT_EQ(result.overdueScale, 17);
    for (int number = 1; number <= 35; ++number) {
        SCOPED_TRACE(number);
        if (number <= 5) {
            EXPECT_NEAR(result.weightedFrequency[number], 10 + 65.0 / 7, 1e-12);
            EXPECT_EQ(result.overdueScore[number], 0.0);
            EXPECT_EQ(result.barHeight[number], 0);
        } else {
            EXPECT_EQ(result.weightedFrequency[number], 0.0);
            EXPECT_NEAR(result.overdueScore[number], 10 + 65.0 / 7, 1e-12);
            EXPECT_EQ(result.barHeight[number], 324);
        }
    }
}

TEST(AnalyzeOverdue, NewestBlockDividedBySeven)
{
    const OverdueResult result = AnalyzeOverdue(NewestBlockOfOtherNumbers());
    EXPECT_EQ(result.overdueScale, 33);
    for (int number = 1; number <= 35; ++number) {
        SCOPED_TRACE(number);
        if (number <= 5) {
            EXPECT_NEAR(result.weightedFrequency[number], 10.0, 1e-12);
            EXPECT_EQ(result.barHeight[number], 0);
        } else if (number <= 10) {
            EXPECT_NEAR(result.weightedFrequency[number], 65.0 / 7, 1e-12);
            EXPECT_NEAR(result.overdueScore[number], 5.0 / 7, 1e-12);
            EXPECT_EQ(result.barHeight[number], 20); // 164 if the block were divided by 13
        } else {
            EXPECT_NEAR(result.overdueScore[number], 10.0, 1e-12);
            EXPECT_EQ(result.barHeight[number], 328);
        }
    }
}

TEST(AnalyzeOverdue, EachBlockWeighsItsDrawings)
{
    struct Case {
        int record;
        double weight;
    };
    const Case cases[] = {
        { 1, 1.0 / 104 },
        { 104, 1.0 / 104 },
        { 105, 2.0 / 52 },
        { 156, 2.0 / 52 },
        { 157, 3.0 / 26 },
        { 182, 3.0 / 26 },
        { 183, 4.0 / 13 },
        { 195, 4.0 / 13 }, // the last of block 4
        { 196, 5.0 / 7 }, // the first of block 5: 13 draws, divided by 7
        { 208, 5.0 / 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.record);
        std::vector<Draw> recent(static_cast<std::size_t>(209 - c.record), lowFive);
        recent.front() = nextFive;
        const OverdueResult result = AnalyzeOverdue(HistoryEndingWith(recent));
        EXPECT_NEAR(result.weightedFrequency[6], c.weight, 1e-12);
        EXPECT_EQ(result.weightedFrequency[11], 0.0);
    }
}

TEST(AnalyzeOverdue, BuiltInHistoryRatesFromZeroToNearlyTen)
{
    const OverdueResult result = AnalyzeOverdue(BuiltInHistory());
    double sum = 0;
    int hottest = 0;
    int coldestBar = 0;
    for (int number = 1; number <= 35; ++number) {
        SCOPED_TRACE(number);
        // Every weighted frequency is a whole number of 728ths, which is why the range is never
        // zero for valid draws.
        const double scaled = 728 * result.weightedFrequency[number];
        EXPECT_NEAR(scaled, std::round(scaled), 1e-9);
        sum += result.weightedFrequency[number];
        hottest += result.overdueScore[number] == 0;
        EXPECT_EQ(result.barHeight[number] % 4, 0);
        EXPECT_GE(result.barHeight[number], 0);
        coldestBar = std::max<int>(coldestBar, result.barHeight[number]);
    }
    EXPECT_NEAR(sum, 675.0 / 7, 1e-9); // five drawings per draw, weights adding up per block
    EXPECT_GE(hottest, 1);
    // The coldest number nearly reaches the top: range x scale > 331 - range, range < 19.3.
    EXPECT_LE(coldestBar, 328);
    EXPECT_GE(coldestBar, 308);
}

TEST(RateOverdue, EqualFrequenciesGiveStubsWithoutDividingByZero)
{
    std::array<double, 36> equal {};
    equal.fill(135.0 / 49);
    const OverdueResult result = RateOverdue(equal);
    EXPECT_EQ(result.overdueScale, 331);
    for (int number = 1; number <= 35; ++number) {
        EXPECT_EQ(result.overdueScore[number], 0.0);
        EXPECT_EQ(result.barHeight[number], 0);
    }
    const QImage image = Painted(result);
    for (int number = 1; number <= 35; ++number) {
        const int x = 16 * number + 49;
        EXPECT_EQ(image.pixel(x, 356), ToQRgb(Maroon));
        EXPECT_NE(image.pixel(x, 354), ToQRgb(Maroon));
    }
    for (int y = 5; y < 357; ++y)
        ASSERT_FALSE(RowHas(image, y, 41, 630, Magenta)) << y;
}

TEST(PaintOverdue, LevelLinesStandOnePixelAboveTheirBars)
{
    const QImage image = Painted(AnalyzeOverdue(NewestBlockOfOtherNumbers()));
    // Number 6: a 20-pixel bar, top 335, its level line on row 334 from the value axis.
    EXPECT_EQ(image.pixel(145, 335), ToQRgb(Maroon));
    EXPECT_EQ(image.pixel(145, 355), ToQRgb(Maroon));
    EXPECT_NE(image.pixel(145, 334), ToQRgb(Maroon));
    EXPECT_EQ(image.pixel(45, 334), ToQRgb(Magenta));
    EXPECT_EQ(image.pixel(46, 334), ToQRgb(LightGray)); // dotted
    EXPECT_TRUE(RowHas(image, 334, 100, 143, Magenta));
    EXPECT_FALSE(RowHas(image, 335, 42, 143, Magenta));
    EXPECT_FALSE(RowHas(image, 333, 42, 143, Magenta));
    // Number 11: 328 pixels, top 27, level line on row 26 running over the lower bars 6..10.
    EXPECT_EQ(image.pixel(225, 27), ToQRgb(Maroon));
    EXPECT_NE(image.pixel(225, 26), ToQRgb(Maroon));
    EXPECT_TRUE(RowHas(image, 26, 45, 223, Magenta));
    EXPECT_FALSE(RowHas(image, 27, 42, 223, Magenta));
    // Numbers 1..5 score 0: stubs below the base line and no level line.
    EXPECT_EQ(image.pixel(65, 356), ToQRgb(Maroon));
    EXPECT_NE(image.pixel(65, 354), ToQRgb(Maroon));
    EXPECT_FALSE(RowHas(image, 354, 42, 630, Magenta));
    EXPECT_FALSE(RowHas(image, 355, 42, 630, Magenta));
}

TEST(PaintOverdue, AxisTicksAndLabels)
{
    const QImage image = Painted(AnalyzeOverdue(BuiltInHistory()));
    for (int rating = 1; rating <= 10; ++rating) {
        SCOPED_TRACE(rating);
        const int y = 355 - 33 * rating;
        EXPECT_EQ(image.pixel(36, y), ToQRgb(Blue));
        EXPECT_EQ(image.pixel(38, y), ToQRgb(Blue));
        EXPECT_NE(image.pixel(35, y), ToQRgb(Blue));
        EXPECT_FALSE(RowHas(image, y + 1, 36, 38, Blue));
    }
    EXPECT_FALSE(RowHas(image, 355, 36, 38, Blue)); // no tick at 0
    // The label "10" stands at (18, 17), "0" at (18, 347); both in Navy.
    EXPECT_TRUE(RowHas(image, 17 + TextLineHeight() / 2, 18, 34, Navy));
    EXPECT_TRUE(RowHas(image, 347 + TextLineHeight() / 2, 18, 34, Navy));
    EXPECT_EQ(NonPalettePixel(image), "");
}

TEST(AnalyzeOverdueView, PrintsOneValuePerNumber)
{
    const AppState state(NewestBlockOfOtherNumbers());
    const QJsonObject json = OverdueJson(state, state.history());
    EXPECT_EQ(json["overdueScale"].toInt(), 33);
    const QJsonArray bars = json["barHeight"].toArray();
    ASSERT_EQ(bars.size(), 35);
    EXPECT_EQ(bars[0].toInt(), 0);
    EXPECT_EQ(bars[5].toInt(), 20);
    EXPECT_EQ(bars[34].toInt(), 328);
    EXPECT_EQ(json["weightedFrequency"].toArray().size(), 35);
    EXPECT_NEAR(json["overdueScore"].toArray()[10].toDouble(), 10.0, 1e-12);
}

} // namespace
