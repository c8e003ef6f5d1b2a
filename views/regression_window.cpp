#include "regression_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "regression.h"

namespace {

constexpr ButtonLayout regressionButtons[] = {
    { idNumberDown, "Number DOWN", 7, 395, 208, 40 },
    { idNumberUp, "Number UP", 215, 395, 208, 40 },
    { idExit, "Exit", 423, 395, 209, 40 },
};

constexpr WindowLayout regressionWindowLayout { 2, "Regression Analyzer", "menu2",
    regressionButtons };

} // namespace

RegressionWindow::RegressionWindow(Shell& shell, QWidget* parent)
    : AnalysisWindow(shell, regressionWindowLayout, parent, Level::First)
{
    // The view never reads the span, but opening it resets the span like every recent view.
    state().drawsToTest = 1;
}

void RegressionWindow::Paint(Canvas& canvas)
{
    PaintRegression(canvas, AnalyzeRegression(state().history, state().testedNumber));
}
