#include "entry_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "draw_calendar.h"
#include "entry_grid.h"
#include "entry_store.h"
#include "keyboard.h"
#include "shell.h"
#include "view_accessibility.h"

namespace {

constexpr ButtonLayout entryButtons[] = {
    { idSaveEntry, "Save New Data and Exit", 353, 140, 279, 80 },
    { idExitToDate, "Exit without Saving", 353, 356, 279, 80 },
};

constexpr WindowLayout entryWindowLayout { viewEntry, "Enter New Data", "menu_3", entryButtons };

} // namespace

EntryWindow::EntryWindow(Shell& shell, QWidget* parent)
    : AnalysisWindow(shell, entryWindowLayout, parent, Level::Second)
{
    AppState& session = state();
    session.entryNumbers = session.history.RecentDraws(session.entrySlot).numbers;
    m_entryValid = IsEntryValid(session.entryNumbers);
    // A typed number is a click on its cell, so that it selects or clears it in the same way.
    keyboard().SetTypedNumbers([this](int number) {
        const GridPoint cell = EntryGridCellCentre(number);
        LeftButtonPress(cell.x, cell.y);
    });
    ExposeView(canvasWidget(), [this] {
        std::string chosen;
        for (const std::uint8_t number : state().entryNumbers) {
            if (number != 0)
                chosen += (chosen.empty() ? "" : " ") + std::to_string(number);
        }
        return ViewReading {
            "Choose the five numbers of the draw of " + SelectedDateText(state().selectedDraw), {},
            { { "Chosen numbers", chosen.empty() ? "none" : chosen },
                { "Validity", std::string(m_entryValid ? entryValidText : entryInvalidText) } }
        };
    });
}

void EntryWindow::Paint(Canvas& canvas)
{
    // A paint must never toggle a number: the grid update that ends it finds no cell.
    m_clickX = noClickX;
    PaintEntryWindow(canvas, SelectedDateText(state().selectedDraw));
    GridUpdate(canvas);
}

void EntryWindow::LeftButtonPress(int x, int y)
{
    m_clickX = x;
    m_clickY = y;
    if (InEntryGridBand(x, y))
        shell().Send(cmDrawEntryGrid);
}

void EntryWindow::ViewCommand(std::uint16_t id)
{
    if (id == idSaveEntry && m_entryValid)
        Save();
}

void EntryWindow::DirectRedraw(std::uint16_t command)
{
    if (command == cmDrawEntryGrid)
        canvasWidget().DrawDirect([this](Canvas& canvas) { GridUpdate(canvas); });
}

void EntryWindow::GridUpdate(Canvas& canvas)
{
    AppState& session = state();
    const EntryGridResult result = UpdateEntryGrid(session.entryNumbers, m_clickX, m_clickY);
    session.entryNumbers = result.entryNumbers;
    m_entryValid = result.entryValid;
    PaintEntryGrid(canvas, result);
}

void EntryWindow::Save()
{
    const StoredEntry entry = StoreEntry(state(), Draw { state().entryNumbers });
    if (entry.stored) {
        m_lastSaveProblem.clear();
        if (!entry.message.isEmpty())
            shell().dialogs().ShowWarning(*this, windowTitle(), entry.message);
        // Saved: the window leaves as its exit does.
        shell().Deliver(idExitToDate, *this);
        return;
    }
    m_lastSaveProblem = entry.message;
    // The window stays open, so the user can try again or leave without saving.
    shell().dialogs().ShowWarning(*this, windowTitle(), m_lastSaveProblem);
}
