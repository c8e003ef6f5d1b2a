#include "frequency_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "frequency.h"
#include "span_buttons.h"

namespace {

constexpr WindowLayout frequencyWindowLayout { viewFrequency, "Frequency Analyzer", "menu1",
    spanButtonRow };

} // namespace

FrequencyWindow::FrequencyWindow(Shell& shell, QWidget* parent)
    : AnalysisWindow(shell, frequencyWindowLayout, parent, Level::First)
{
    state().drawsToTest = 1;
}

void FrequencyWindow::Paint(Canvas& canvas)
{
    PaintFrequency(canvas, AnalyzeFrequency(state().history, state().drawsToTest));
}
