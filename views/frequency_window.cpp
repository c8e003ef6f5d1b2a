#include "frequency_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "frequency.h"

namespace {

constexpr ButtonLayout frequencyButtons[] = {
    { idSpan208, "208 Draws", 7, 395, 104, 40 },
    { idSpan104, "104 Draws", 111, 395, 104, 40 },
    { idSpan52, "52 Draws", 215, 395, 104, 40 },
    { idSpan26, "26 Draws", 319, 395, 104, 40 },
    { idSpan13, "13 Draws", 423, 395, 104, 40 },
    { idExit, "Exit", 527, 395, 105, 40 },
};

constexpr WindowLayout frequencyWindowLayout { 1, "Frequency Analyzer", "menu1", frequencyButtons };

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
