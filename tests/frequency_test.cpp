#include "frequency.h"

#include "canvas.h"
#include "draw_history.h"
#include "fixtures.h"
#include "test_support.h"

#include <QImage>
#include <gtest/gtest.h>

#include <numeric>

namespace {

QImage Painted(const FrequencyResult& result)
{
    return PaintedClient(PaintFrequency, result);
}

TEST(AnalyzeFrequency, BuiltInHistoryOverTheLast208Draws)
{
    const FrequencyResult result = AnalyzeFrequency(BuiltInHistory(), 1);
    EXPECT_EQ(result.leastCount, 20);
    EXPECT_EQ(result.greatestCount, 41);
    EXPECT_EQ(result.pixelsPerDraw, 15);
    EXPECT_EQ(result.labelStep, 2);
    EXPECT_EQ(result.drawCounts[3], 20);
    EXPECT_EQ(result.drawCounts[4], 41);
    EXPECT_EQ(result.drawCounts[19], 41);
}

TEST(AnalyzeFrequency, EverySpanCountsFiveNumbersPerDraw)
{
    const DrawHistory history = BuiltInHistory();
    for (int span = 1; span <= 6; ++span) {
        SCOPED_TRACE(span);
        const FrequencyResult result = AnalyzeFrequency(history, span);
        const int total = std::accumulate(result.drawCounts.begin(), result.drawCounts.end(), 0);
        EXPECT_EQ(total, 5 * spanTable[span].spanLength);
        for (int number = 1; number <= 35; ++number)
            EXPECT_EQ(result.drawCounts[number],
                CountInRecent(history, spanTable[span].spanStart, number));
        EXPECT_GE(result.pixelsPerDraw, 1);
        EXPECT_LE((result.greatestCount - result.leastCount) * result.pixelsPerDraw, 331);
    }
}

TEST(AnalyzeFrequency, ThirteenDrawSpanFromZero)
{
    std::vector<Draw> recent(5, Draw { { 31, 32, 33, 34, 35 } });
    recent.insert(recent.end(), 5, Draw { { 1, 2, 3, 4, 5 } });
    recent.insert(recent.end(), 3, Draw { { 6, 7, 8, 9, 10 } });
    const FrequencyResult result = AnalyzeFrequency(HistoryEndingWith(recent), 5);
    EXPECT_EQ(result.leastCount, 0);
    EXPECT_EQ(result.greatestCount, 5);
    EXPECT_EQ(result.pixelsPerDraw, 66);
    EXPECT_EQ(result.labelStep, 1);
}

TEST(PaintFrequency, BarsTicksAndLabelsOfTheBuiltInHistory)
{
    const QImage image = Painted(AnalyzeFrequency(BuiltInHistory(), 1));
    // Number 4 (41, the greatest) reaches y = 40 and no higher.
    EXPECT_EQ(image.pixel(16 * 4 + 49, 40), ToQRgb(Purple));
    EXPECT_NE(image.pixel(16 * 4 + 49, 39), ToQRgb(Purple));
    // Number 3 (20, the least) is only a stub at the base line, with no guide to the axis.
    EXPECT_EQ(image.pixel(16 * 3 + 49, 355), ToQRgb(Purple));
    EXPECT_NE(image.pixel(16 * 3 + 49, 354), ToQRgb(Purple));
    // The guide of number 4 runs from the axis at its top, dotted.
    bool sawMagenta = false;
    for (int x = 41; x < 16 * 4 + 48; ++x)
        sawMagenta = sawMagenta || image.pixel(x, 40) == ToQRgb(Magenta);
    EXPECT_TRUE(sawMagenta);
    // Long ticks at the labelled (even) counts, short ones between: y = 355 - 15k.
    EXPECT_EQ(image.pixel(35, 355 - 30), ToQRgb(Purple)); // 22
    EXPECT_NE(image.pixel(35, 355 - 15), ToQRgb(Purple)); // 21, short
    EXPECT_EQ(image.pixel(37, 355 - 15), ToQRgb(Purple));
    EXPECT_EQ(image.pixel(35, 355 - 330), ToQRgb(Purple)); // 42 is the last tick
    EXPECT_NE(image.pixel(37, 355 - 345), ToQRgb(Purple));
    // Every pixel is a palette colour.
    EXPECT_EQ(NonPalettePixel(image), "");
}

} // namespace
