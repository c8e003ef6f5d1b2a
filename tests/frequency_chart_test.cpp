#include "frequency_chart.h"

#include "canvas.h"
#include "draw_history.h"
#include "fixtures.h"
#include "test_support.h"

#include <QImage>
#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr int baseLine = 355;

QImage Painted(const FrequencyChartResult& result)
{
    return PaintedClient(PaintFrequencyChart, result);
}

int BarX(int number)
{
    return 16 * number + 49;
}

// The topmost Purple pixel of number n's bar, or -1.
int BarTop(const QImage& image, int number)
{
    for (int y = 0; y <= baseLine; ++y) {
        if (image.pixel(BarX(number), y) == ToQRgb(Purple))
            return y;
    }
    return -1;
}

// True when row y holds a dotted guide's Magenta anywhere between the axis and the bars.
bool HasDottedGuide(const QImage& image, int y)
{
    for (int x = 41; x < BarX(35); ++x) {
        if (image.pixel(x, y) == ToQRgb(Magenta))
            return true;
    }
    return false;
}

// Seven draws that hold every number once.
std::vector<Draw> EveryNumberOnce()
{
    std::vector<Draw> draws;
    for (int first = 1; first <= 35; first += 5)
        draws.push_back(Draw { { static_cast<std::uint8_t>(first),
            static_cast<std::uint8_t>(first + 1), static_cast<std::uint8_t>(first + 2),
            static_cast<std::uint8_t>(first + 3), static_cast<std::uint8_t>(first + 4) } });
    return draws;
}

TEST(AnalyzeFrequencyChart, AtTheFirstDraw)
{
    const FrequencyChartResult result = AnalyzeFrequencyChart(BuiltInHistory(), 0);
    EXPECT_EQ(result.greatestCount, 1);
    EXPECT_EQ(result.leastCount, 0);
    EXPECT_EQ(result.scale, 331);
    EXPECT_EQ(result.labelStep, 1);
    for (int number = 1; number <= 35; ++number) {
        const bool drawn
            = number == 5 || number == 7 || number == 24 || number == 27 || number == 35;
        EXPECT_EQ(result.drawCounts[number], drawn ? 1 : 0) << number;
        EXPECT_EQ(result.barHeight[number], drawn ? 331 : 0) << number;
    }
    ASSERT_EQ(result.axisMarks.size(), 1u);
    EXPECT_EQ(result.axisMarks[0].height, 331);
    EXPECT_EQ(result.axisMarks[0].value, 1);
    EXPECT_TRUE(result.axisMarks[0].labelled);
    EXPECT_EQ(result.spanCaption, "Saturday April 17, 1993       (1 Draw)");
}

TEST(AnalyzeFrequencyChart, AtTheNewestDrawOfTheBuiltInHistory)
{
    const DrawHistory history = BuiltInHistory();
    const FrequencyChartResult result = AnalyzeFrequencyChart(history, 370);
    EXPECT_EQ(result.leastCount, 39);
    EXPECT_EQ(result.drawCounts[8], 39);
    EXPECT_EQ(result.greatestCount, 66);
    EXPECT_EQ(result.drawCounts[34], 66);
    EXPECT_DOUBLE_EQ(result.scale, 331.0 / 27);
    EXPECT_EQ(result.labelStep, 2);
    EXPECT_EQ(std::accumulate(result.drawCounts.begin(), result.drawCounts.end(), 0), 5 * 371);
    EXPECT_EQ(result.barHeight[8], 0);
    EXPECT_EQ(result.barHeight[34], 331);
    EXPECT_EQ(result.barHeight[4], 318); // 26 * 331 / 27 = 318.7...

    // One mark per count from 40 to 66, labelled at the even ones; each stands where a bar of
    // that count would end, the top one level with the greatest bar.
    ASSERT_EQ(result.axisMarks.size(), 27u);
    for (std::size_t k = 0; k < result.axisMarks.size(); ++k) {
        const AxisMark& mark = result.axisMarks[k];
        EXPECT_EQ(mark.value, 40 + static_cast<int>(k));
        EXPECT_EQ(mark.labelled, mark.value % 2 == 0) << mark.value;
        EXPECT_EQ(mark.height, (mark.value - 39) * 331 / 27) << mark.value;
    }
    EXPECT_EQ(result.axisMarks.back().height, result.barHeight[34]);
}

TEST(AnalyzeFrequencyChart, EveryCountEqualDrawsStubsOverAOneCountAxis)
{
    // 30 rounds of seven draws that hold every number once: 210 draws, every count 30 at the
    // end of a round, so the counts have no range to divide the chart's height by.
    std::vector<Draw> archive;
    for (int round = 0; round < 30; ++round) {
        const std::vector<Draw> draws = EveryNumberOnce();
        archive.insert(archive.end(), draws.begin(), draws.end());
    }
    const DrawHistory history = *DrawHistory::FromArchive(archive);
    for (const int selectedDraw : { 6, 209 }) {
        SCOPED_TRACE(selectedDraw);
        const FrequencyChartResult result = AnalyzeFrequencyChart(history, selectedDraw);
        const int count = (selectedDraw + 1) / 7;
        EXPECT_EQ(result.leastCount, count);
        EXPECT_EQ(result.greatestCount, count);
        EXPECT_EQ(result.scale, 331);
        EXPECT_EQ(result.labelStep, 1);
        for (int number = 1; number <= 35; ++number)
            EXPECT_EQ(result.barHeight[number], 0);
        ASSERT_EQ(result.axisMarks.size(), 1u);
        EXPECT_EQ(result.axisMarks[0].value, count + 1);

        const QImage image = Painted(result);
        for (int number = 1; number <= 35; ++number)
            EXPECT_EQ(BarTop(image, number), baseLine) << number;
        EXPECT_FALSE(HasDottedGuide(image, baseLine + 1));
    }
}

TEST(AnalyzeFrequencyChart, ScaleStopsAtOneTenthOfAPixel)
{
    struct Case {
        int draws; // of 1 2 3 4 5: those five counted `draws` times, the others never
        double scale;
        int labelStep;
        int topBar;
    };
    const Case cases[] = {
        { 3310, 0.1, 161, 331 }, // 331 / 3310 is exactly 0.1
        { 3311, 0.1, 161, 331 }, // below 0.1: the floor; 3311 / 10 = 331.1
        { 4000, 0.1, 161, 400 }, // the bars then outgrow the chart
        { 331, 1, 17, 331 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draws);
        const FrequencyChartResult result
            = AnalyzeFrequencyChart(HistoryEndingWith({}, c.draws), c.draws - 1);
        EXPECT_DOUBLE_EQ(result.scale, c.scale);
        EXPECT_EQ(result.labelStep, c.labelStep);
        EXPECT_EQ(result.barHeight[1], c.topBar);
        EXPECT_EQ(result.barHeight[35], 0);
        // The marks climb one count per step up to y = 355 - 334 at most, labelled at every
        // multiple of the label step.
        ASSERT_FALSE(result.axisMarks.empty());
        EXPECT_LT(result.axisMarks.back().height, 335);
        for (std::size_t k = 0; k < result.axisMarks.size(); ++k) {
            const AxisMark& mark = result.axisMarks[k];
            ASSERT_EQ(mark.value, static_cast<int>(k) + 1);
            ASSERT_EQ(mark.labelled, mark.value % c.labelStep == 0);
        }
    }
}

TEST(PaintFrequencyChart, AtTheFirstDraw)
{
    const QImage image = Painted(AnalyzeFrequencyChart(BuiltInHistory(), 0));
    for (int number = 1; number <= 35; ++number) {
        const bool drawn
            = number == 5 || number == 7 || number == 24 || number == 27 || number == 35;
        SCOPED_TRACE(number);
        EXPECT_EQ(BarTop(image, number), drawn ? 24 : baseLine);
    }
    // The guides of the drawn numbers run at their tops; the stubs have none.
    EXPECT_TRUE(HasDottedGuide(image, 24));
    EXPECT_FALSE(HasDottedGuide(image, baseLine + 1));
    // The long mark of the label 1 at y = 24, its label cell from y = 16, the base label's at 355.
    EXPECT_EQ(image.pixel(35, 24), ToQRgb(Purple));
    bool labelInk = false;
    bool baseInk = false;
    for (int x = 3; x < 35; ++x) {
        for (int dy = 0; dy < TextLineHeight(); ++dy) {
            labelInk = labelInk || image.pixel(x, 16 + dy) == ToQRgb(Purple);
            baseInk = baseInk || image.pixel(x, 355 + dy) == ToQRgb(Purple);
        }
    }
    EXPECT_TRUE(labelInk);
    EXPECT_TRUE(baseInk);
}

TEST(PaintFrequencyChart, AtTheNewestDrawMarksStandLevelWithTheBars)
{
    const FrequencyChartResult result = AnalyzeFrequencyChart(BuiltInHistory(), 370);
    const QImage image = Painted(result);
    EXPECT_EQ(BarTop(image, 8), baseLine); // the least-drawn number: a stub, no guide
    EXPECT_FALSE(HasDottedGuide(image, baseLine + 1));
    EXPECT_EQ(BarTop(image, 34), 24);
    // The long mark of the count 66 is on the row of number 34's top; 65 has a short mark.
    EXPECT_EQ(image.pixel(35, 24), ToQRgb(Purple));
    const int y65 = baseLine - 26 * 331 / 27;
    EXPECT_NE(image.pixel(35, y65), ToQRgb(Purple));
    EXPECT_EQ(image.pixel(37, y65), ToQRgb(Purple));
    // Nothing is drawn over the frame.
    for (int y = 2; y < 437; ++y)
        ASSERT_EQ(image.pixel(636, y), ToQRgb(Red)) << y;
    EXPECT_EQ(NonPalettePixel(image), "");
}

} // namespace
