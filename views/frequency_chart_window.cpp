#include "frequency_chart_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "frequency_chart.h"

namespace {

constexpr ButtonLayout frequencyChartButtons[] = {
    { idExitToDate, "Exit", 403, 396, 230, 40 },
};

constexpr WindowLayout frequencyChartWindowLayout { viewFrequencyChart, "Frequency Chart", "menu_1",
    frequencyChartButtons };

} // namespace

FrequencyChartWindow::FrequencyChartWindow(Shell& shell, QWidget* parent)
    : AnalysisWindow(shell, frequencyChartWindowLayout, parent, Level::Second)
{ }

void FrequencyChartWindow::Paint(Canvas& canvas)
{
    PaintFrequencyChart(canvas, AnalyzeFrequencyChart(state().history, state().selectedDraw));
}
