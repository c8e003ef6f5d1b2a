/*
 * Turns a command id delivered to a window into its action. Shell::Deliver first offers the id to
 * the target window and, if that declines, runs the handler of the first commandTable range that
 * holds it. Handlers change the selections in the shared AppState and ask for a redraw, or open
 * and leave windows through the shell. viewState tells the levels apart: 0 is the main window, and
 * 11, 12 and 13 are second-level windows over date views 5, 8 and 7.
 */
#include "command_table.h"

#include "canvas_window.h"
#include "app_state.h"
#include "command_ids.h"
#include "dialogs.h"
#include "main_window.h"
#include "resources.h"
#include "selection.h"

#include <QDialog>

#include <array>

namespace {

// OpenFirstLevel greys and LeaveFirstLevel enables this same list, so an id added here is covered
// both ways.
constexpr std::array<std::uint16_t, 11> mainMenuGreyed {
    cmAbout,
    109,
    110,
    111,
    112,
    113,
    114,
    115,
    116,
    117,
    118,
};

// The Go Back and Go Forward items that a date window greys while its second-level window is
// open.
constexpr std::array<std::uint16_t, 8> dateNavigationItems {
    301,
    302,
    303,
    304,
    401,
    402,
    403,
    404,
};

using Handler = void (*)(Shell& shell, CanvasWindow& target, std::uint16_t id);

// A range of ids with both ends included. A single command repeats its id in both fields, and the
// handler receives the actual id, so one function can serve a whole range.
struct CommandEntry {
    std::uint16_t firstId;
    std::uint16_t lastId;
    Handler handle;
};

void ShowModal(Shell& shell, QDialog& dialog, std::uint16_t id)
{
    shell.lastDialogCommand = id;
    if (!shell.suppressDialogs)
        dialog.exec();
}

// After testedNumber or drawsToTest changed: the skipping habit table redraws its table at
// once, every other view repaints its analysis area.
void SelectionRedraw(Shell& shell, CanvasWindow& target)
{
    if (shell.state().viewState == 9)
        shell.Send(cmDrawSkipTable);
    else
        target.InvalidateAnalysisArea();
}

void OnAbout(Shell& shell, CanvasWindow& target, std::uint16_t id)
{
    const auto dialog = BuildAboutBox(&target);
    ShowModal(shell, *dialog, id);
}

void OnHelp(Shell& shell, CanvasWindow& target, std::uint16_t id)
{
    if (const HelpDialogResource* resource = FindHelpDialog(id)) {
        const auto dialog = BuildHelpDialog(*resource, &target);
        ShowModal(shell, *dialog, id);
    }
}

void OnDrawsToTest(Shell& shell, CanvasWindow& target, std::uint16_t id)
{
    shell.state().drawsToTest = static_cast<std::int16_t>(id - 100);
    SelectionRedraw(shell, target);
}

void OnTestNumber(Shell& shell, CanvasWindow& target, std::uint16_t id)
{
    // 601 gives number 1 and 635 gives 35, so the menu ids must stay consecutive.
    shell.state().testedNumber = static_cast<std::int16_t>(id - 600);
    SelectionRedraw(shell, target);
}

void OnNumberDown(Shell& shell, CanvasWindow& target, std::uint16_t)
{
    shell.state().testedNumber = PreviousTestedNumber(shell.state().testedNumber);
    SelectionRedraw(shell, target);
}

void OnNumberUp(Shell& shell, CanvasWindow& target, std::uint16_t)
{
    shell.state().testedNumber = NextTestedNumber(shell.state().testedNumber);
    SelectionRedraw(shell, target);
}

void OnSpan(Shell& shell, CanvasWindow& target, std::uint16_t id)
{
    // These ids write the same field as OnDrawsToTest but count from 716, so 718 gives 2. The
    // repaint goes to target in every view, without the view 9 case of SelectionRedraw.
    shell.state().drawsToTest = static_cast<std::int16_t>(id - 716);
    target.InvalidateAnalysisArea();
}

void OnMainButton(Shell& shell, CanvasWindow&, std::uint16_t id)
{
    shell.OpenFirstLevel(id);
}

void OnExitProgram(Shell& shell, CanvasWindow& target, std::uint16_t)
{
    if (shell.state().viewState == 0 && &target == shell.mainWindow())
        target.CloseByCommand();
}

void OnExit(Shell& shell, CanvasWindow& target, std::uint16_t)
{
    shell.LeaveFirstLevel(target);
}

void OnExitToDate(Shell& shell, CanvasWindow& target, std::uint16_t)
{
    shell.LeaveSecondLevel(target);
}

// The commands of the date windows, ignored while a second-level window is in front; the
// window that receives one does what its view says.
void OnDateCommand(Shell& shell, CanvasWindow& target, std::uint16_t id)
{
    if (shell.state().viewState > 10)
        return;
    target.ViewCommand(id);
}

// A command that only one view answers (the random generator's button).
void OnViewCommand(Shell&, CanvasWindow& target, std::uint16_t id)
{
    target.ViewCommand(id);
}

// cmDrawCalendar, cmDrawPatterns, cmDrawSkipTable, cmDrawEntryGrid: a direct redraw of one
// part of the window they reach; other windows pass them over.
void OnDirectRedraw(Shell&, CanvasWindow& target, std::uint16_t id)
{
    target.DirectRedraw(id);
}

// Deliver stops at the first range that holds the id, so ranges must not overlap. An id outside
// all of them is ignored.
constexpr CommandEntry commandTable[] = {
    { cmAbout, cmAbout, OnAbout },
    { cmPast208Draws, cmSinceFirstDraw, OnDrawsToTest },
    { cmFirstMainHelp, cmLastMainHelp, OnHelp },
    { cmFirstGoBack, cmLastGoBack, OnDateCommand },
    { cmFirstGoForward, cmLastGoForward, OnDateCommand },
    { cmTestNumber1, cmTestNumber35, OnTestNumber },
    { idSpan208, idSpan13, OnSpan },
    { idFrequency, idRandom, OnMainButton },
    { idExitProgram, idExitProgram, OnExitProgram },
    { idExit, idExit, OnExit },
    { idNumberDown, idNumberDown, OnNumberDown },
    { idNumberUp, idNumberUp, OnNumberUp },
    { idExitToDate, idExitToDate, OnExitToDate },
    { idGenerateRandom, idGenerateRandom, OnViewCommand },
    { idViewSecondLevel, idViewSecondLevel, OnDateCommand },
    { idFirstCalendarMove, idLastCalendarMove, OnDateCommand },
    { cmChartDateHelp, cmFrequencyChartHelp, OnHelp },
    { cmEntryDateHelp, cmEntryHelp, OnHelp },
    { cmGraphDateHelp, cmTrendGraphHelp, OnHelp },
    { cmDrawCalendar, cmDrawEntryGrid, OnDirectRedraw },
};

} // namespace

std::span<const std::uint16_t> MainMenuItemsGreyedByAnalysis()
{
    return mainMenuGreyed;
}

std::span<const std::uint16_t> DateNavigationItems()
{
    return dateNavigationItems;
}

// The state is held by reference and must outlive the shell. A null factory is accepted and makes
// OpenFirstLevel do nothing.
Shell::Shell(AppState& state, FirstLevelFactory createFirstLevel)
    : m_state(state)
    , m_createFirstLevel(createFirstLevel)
{ }

void Shell::SetMainWindow(MainWindow* window)
{
    m_main = window;
}

// The cast down holds because SetMainWindow is the one place that fills m_main, and it takes a
// MainWindow. The result is null before that call or once the window has been destroyed.
MainWindow* Shell::mainWindow() const
{
    return static_cast<MainWindow*>(m_main.data());
}

CanvasWindow* Shell::firstLevelWindow() const
{
    return m_firstLevel.data();
}

CanvasWindow* Shell::secondLevelWindow() const
{
    return m_secondLevel.data();
}

CanvasWindow* Shell::FrontWindow() const
{
    if (m_secondLevel)
        return m_secondLevel.data();
    if (m_firstLevel)
        return m_firstLevel.data();
    return m_main.data();
}

void Shell::Deliver(std::uint16_t id, CanvasWindow& target)
{
    if (target.HandleOwnCommand(id))
        return;
    for (const CommandEntry& entry : commandTable) {
        if (id >= entry.firstId && id <= entry.lastId) {
            entry.handle(*this, target, id);
            return;
        }
    }
}

void Shell::Send(std::uint16_t id)
{
    if (CanvasWindow* front = FrontWindow())
        Deliver(id, *front);
}

void Shell::OpenFirstLevel(std::uint16_t buttonId)
{
    MainWindow* main = mainWindow();
    // Opens only from view 0, so a button command that arrives in any other view changes nothing.
    if (m_state.viewState != 0 || !main || !m_createFirstLevel)
        return;
    main->SetMenuItemsEnabled(mainMenuGreyed, false);
    CanvasWindow* window = m_createFirstLevel(buttonId, *this, *main);
    if (!window) {
        // No window came into being: the main window stays in front as it was.
        main->SetMenuItemsEnabled(mainMenuGreyed, true);
        // This method sets no other view itself, so the reset covers a factory that changed
        // viewState before giving up. A value left nonzero would make the check at the top refuse
        // every later open.
        m_state.viewState = 0;
        return;
    }
    m_firstLevel = window;
    window->show();
    window->raise();
    window->activateWindow();
}

// Only records and shows the window, which must not be null. viewState and the greying of the date
// window's items are not touched here, though LeaveSecondLevel reads the one and undoes the other.
void Shell::OpenSecondLevel(CanvasWindow* window)
{
    m_secondLevel = window;
    window->show();
    window->raise();
    window->activateWindow();
}

void Shell::LeaveFirstLevel(CanvasWindow& window)
{
    MainWindow* main = mainWindow();
    // A first-level window cannot be left while a second-level view, 11 and up, is active, and a
    // window the shell does not track is not closed.
    if (m_state.viewState >= 11 || &window != m_firstLevel.data() || !main)
        return;
    main->SetMenuItemsEnabled(mainMenuGreyed, true);
    m_state.viewState = 0;
    // Cleared before the close, so that FrontWindow already passes over this window while the
    // closing runs.
    m_firstLevel = nullptr;
    window.CloseByCommand();
    main->canvasWidget().PaintAsUncovered();
    main->activateWindow();
}

void Shell::LeaveSecondLevel(CanvasWindow& window)
{
    CanvasWindow* dateWindow = m_firstLevel.data();
    if (&window != m_secondLevel.data() || !dateWindow)
        return;
    dateWindow->SetMenuItemsEnabled(dateNavigationItems, true);
    const std::array<std::uint16_t, 1> chartHelp { cmChartDateHelp };
    const std::array<std::uint16_t, 1> graphHelp { cmGraphDateHelp };
    const std::array<std::uint16_t, 1> entryHelp { cmEntryDateHelp };
    // Goes back to the date view beneath and enables its own help item: 12 becomes 8 and enables
    // cmGraphDateHelp. Any other view is kept as it is.
    switch (m_state.viewState) {
    case 11:
        m_state.viewState = 5;
        dateWindow->SetMenuItemsEnabled(chartHelp, true);
        break;
    case 12:
        m_state.viewState = 8;
        dateWindow->SetMenuItemsEnabled(graphHelp, true);
        break;
    case 13:
        m_state.viewState = 7;
        dateWindow->SetMenuItemsEnabled(entryHelp, true);
        break;
    default:
        break;
    }
    m_secondLevel = nullptr;
    window.CloseByCommand();
    dateWindow->canvasWidget().PaintAsUncovered();
    dateWindow->activateWindow();
}
