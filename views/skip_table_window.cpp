#include "skip_table_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "skip_table.h"

namespace {

constexpr ButtonLayout skipTableButtons[] = {
    { idNumberDown, "Number DN", 7, 395, 208, 40 },
    { idNumberUp, "Number UP", 215, 395, 208, 40 },
    { idExit, "Exit", 423, 395, 209, 40 },
};

constexpr WindowLayout skipTableWindowLayout { viewSkipTable, "Skipping Habit Table", "menu9",
    skipTableButtons };

} // namespace

SkipTableWindow::SkipTableWindow(Shell& shell, QWidget* parent)
    : AnalysisWindow(shell, skipTableWindowLayout, parent, Level::First)
{
    state().drawsToTest = 1;
}

SkipTableResult SkipTableWindow::Analyze() const
{
    return AnalyzeSkipTable(state().history, state().testedNumber, state().drawsToTest);
}

void SkipTableWindow::Paint(Canvas& canvas)
{
    PaintSkipTable(canvas, Analyze());
}

void SkipTableWindow::DirectRedraw(std::uint16_t command)
{
    if (command != cmDrawSkipTable)
        return;
    const SkipTableResult result = Analyze();
    canvasWidget().DrawDirect([&result](Canvas& canvas) { DrawSkipTable(canvas, result); });
}
