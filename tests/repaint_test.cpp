// The property every view that repaints its analysis area relies on: a paint clipped to the
// analysis area over an earlier picture leaves nothing of that picture, so the result equals
// the new picture drawn afresh.
#include "conjunction.h"
#include "fixtures.h"
#include "frequency.h"
#include "frequency_chart.h"
#include "random_view.h"
#include "regression.h"
#include "test_support.h"
#include "trend_graph.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using Paint = std::function<void(Canvas&)>;

struct Repaint {
    const char* name;
    Paint earlier;
    Paint later;
    // True when the whole client area must equal the fresh picture, not just the analysis
    // area: the parts outside it do not depend on what changed.
    bool wholeClient;
};

void PrintTo(const Repaint& repaint, std::ostream* out)
{
    *out << repaint.name;
}

template <typename Result> Paint PaintOf(void (*paint)(Canvas&, const Result&), Result result)
{
    return [paint, result](Canvas& canvas) { paint(canvas, result); };
}

QImage Fresh(const Paint& paint)
{
    QImage image(clientWidth, clientHeight, QImage::Format_RGB32);
    image.fill(ToQRgb(LightGray));
    Canvas canvas(image);
    paint(canvas);
    return image;
}

QImage AnalysisArea(const QImage& image)
{
    return image.copy(analysisArea.left, analysisArea.top, analysisArea.right - analysisArea.left,
        analysisArea.bottom - analysisArea.top);
}

const DrawHistory& History()
{
    static const DrawHistory history = BuiltInHistory();
    return history;
}

class RepaintTest : public testing::TestWithParam<Repaint> { };

TEST_P(RepaintTest, LeavesNothingOfTheEarlierPicture)
{
    const Repaint& repaint = GetParam();
    QImage image = Fresh(repaint.earlier);
    Canvas clipped(image, analysisArea);
    repaint.later(clipped);
    const QImage fresh = Fresh(repaint.later);
    EXPECT_EQ(AnalysisArea(image), AnalysisArea(fresh));
    if (repaint.wholeClient) {
        EXPECT_EQ(image, fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, RepaintTest,
    testing::Values(
        Repaint { "FrequencyOfAnotherSpan", PaintOf(PaintFrequency, AnalyzeFrequency(History(), 5)),
            PaintOf(PaintFrequency, AnalyzeFrequency(History(), 1)), true },
        Repaint { "ConjunctionOfAnotherNumber",
            PaintOf(PaintConjunction, AnalyzeConjunction(History(), 7, 5)),
            PaintOf(PaintConjunction, AnalyzeConjunction(History(), 1, 1)), true },
        Repaint { "RegressionOfAnotherNumber",
            PaintOf(PaintRegression, AnalyzeRegression(History(), 4)),
            PaintOf(PaintRegression, AnalyzeRegression(History(), 3)), true },
        Repaint { "FrequencyChartToAnotherDraw",
            PaintOf(PaintFrequencyChart, AnalyzeFrequencyChart(History(), 0)),
            PaintOf(PaintFrequencyChart, AnalyzeFrequencyChart(History(), 370)), false },
        Repaint { "TrendGraphOfAnotherNumber",
            PaintOf(PaintTrendGraph, AnalyzeTrendGraph(History(), 0, 35)),
            PaintOf(PaintTrendGraph, AnalyzeTrendGraph(History(), 0, 1)), true },
        Repaint { "RandomOfAnotherSet", PaintOf(PaintRandom, AnalyzeRandom({ 8, 18, 28, 33, 34 })),
            PaintOf(PaintRandom, AnalyzeRandom({ 1, 2, 3, 4, 5 })), true }),
    [](const testing::TestParamInfo<Repaint>& row) { return std::string(row.param.name); });

} // namespace
