/*
 * Shows the entry grid and keeps it in step with state().entryNumbers. A click goes through
 * EntryGridPickAt to the shell's DeliverPick, and a typed number becomes a click on its cell. The
 * window does not change the numbers itself: it redraws from the state, in full through Paint or,
 * on cmDrawEntryGrid, through GridUpdate, which works from the difference to m_shownNumbers.
 */
#include "entry_window.h"

#include "app_state.h"
#include "command_desk.h"
#include "command_ids.h"
#include "draw_calendar.h"
#include "entry_grid.h"
#include "keyboard.h"
#include "view_accessibility.h"

namespace {

constexpr ButtonLayout entryButtons[] = {
    { idSaveEntry, "Save New Data and Exit", 353, 140, 279, 80 },
    { idExitToDate, "Exit without Saving", 353, 356, 279, 80 },
};

constexpr WindowLayout entryWindowLayout { viewEntry, "Enter New Data", entryButtons };

} // namespace

EntryWindow::EntryWindow(CommandDesk& shell, QWidget* parent)
    : AnalysisWindow(shell, entryWindowLayout, parent, Level::Second)
{
    // A typed number is a click on its cell, so that it selects or clears it in the same way.
    keyboard().SetTypedNumbers([this](int number) {
        const GridPoint cell = EntryGridCellCentre(number);
        LeftButtonPress(cell.x, cell.y);
    });
    ExposeView(canvasWidget(), [this] {
        std::string chosen;
        for (const std::uint8_t number : state().entryNumbers) {
            // Zero is an empty box and is left out: 3, 0, 17 reads "3 17", and five zeros read
            // "none".
            if (number != 0)
                chosen += (chosen.empty() ? "" : " ") + std::to_string(number);
        }
        return ViewReading { "Choose the five numbers of the draw of "
                + SelectedDateText(state().history().ScheduleIndex(state().selectedDraw)),
            {},
            { { "Chosen numbers", chosen.empty() ? "none" : chosen },
                { "Validity", std::string(entryValid() ? entryValidText : entryInvalidText) } } };
    });
}

bool EntryWindow::entryValid() const
{
    return IsEntryValid(state().entryNumbers);
}

void EntryWindow::Paint(Canvas& canvas)
{
    // The whole picture is drawn afresh: no frame is left to erase.
    m_shownNumbers = state().entryNumbers;
    PaintEntryWindow(
        canvas, SelectedDateText(state().history().ScheduleIndex(state().selectedDraw)));
    GridUpdate(canvas);
}

void EntryWindow::LeftButtonPress(int x, int y)
{
    if (const std::optional<std::int16_t> number = EntryGridPickAt(x, y))
        shell().DeliverPick(*number, *this);
}

void EntryWindow::DirectRedraw(std::uint16_t command)
{
    if (command == cmDrawEntryGrid)
        canvasWidget().DrawDirect([this](Canvas& canvas) { GridUpdate(canvas); });
}

void EntryWindow::GridUpdate(Canvas& canvas)
{
    // The change is worked out before m_shownNumbers is overwritten; the other way round both sets
    // would be equal and a removed number's frame would stay.
    PaintEntryGrid(canvas, EntryGridChange(m_shownNumbers, state().entryNumbers));
    m_shownNumbers = state().entryNumbers;
}

const QString& EntryWindow::lastSaveProblem() const
{
    return shell().lastEntrySaveProblem();
}
