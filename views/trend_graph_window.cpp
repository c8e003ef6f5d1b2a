#include "trend_graph_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "trend_graph.h"
#include "view_accessibility.h"

namespace {

constexpr ButtonLayout trendGraphButtons[] = {
    { idNumberDown, "Number DN", 7, 395, 208, 40 },
    { idNumberUp, "Number UP", 215, 395, 208, 40 },
    { idExitToDate, "Exit", 423, 395, 209, 40 },
};

constexpr WindowLayout trendGraphWindowLayout { viewTrendGraph, "Trend Graph", trendGraphButtons };

} // namespace

TrendGraphWindow::TrendGraphWindow(CommandDesk& shell, QWidget* parent)
    : AnalysisWindow(shell, trendGraphWindowLayout, parent, Level::Second)
{
    ExposeView(canvasWidget(), [this] {
        const TrendGraphResult result = AnalyzeTrendGraphFor(state(), state().history());
        return ViewReading { "The drawing trend of number " + std::to_string(result.testedNumber)
                + " from the draw of " + result.selectedDateText,
            {}, { { "Draws shown", result.countText }, { "Last draw", result.endDateText } } };
    });
}

void TrendGraphWindow::Paint(Canvas& canvas)
{
    PaintTrendGraph(canvas, AnalyzeTrendGraphFor(state(), state().history()));
}
