#include "shell.h"

#include "app_state.h"
#include "canvas_window.h"
#include "main_window.h"

Shell::Shell(AppState& state, FirstLevelFactory createFirstLevel, Dialogs& dialogs)
    : m_state(state)
    , m_createFirstLevel(createFirstLevel)
    , m_dialogs(dialogs)
{ }

void Shell::SetMainWindow(MainWindow* window)
{
    m_main = window;
}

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
    const CommandOutcome outcome = AnswerCommand(m_state, target.viewState(), id);
    if (!CanCarry(outcome, target))
        return;
    static_cast<Selections&>(m_state) = outcome.selections;
    Carry(outcome, target);
}

void Shell::Send(std::uint16_t id)
{
    if (CanvasWindow* front = FrontWindow())
        Deliver(id, *front);
}

bool Shell::CanCarry(const CommandOutcome& outcome, const CanvasWindow& target) const
{
    switch (outcome.effect) {
    case Effect::OpenFirstLevel:
        return m_main && m_createFirstLevel;
    case Effect::OpenSecondLevel:
        return &target == m_firstLevel.data();
    case Effect::LeaveFirstLevel:
        return &target == m_firstLevel.data() && m_main;
    case Effect::LeaveSecondLevel:
        return &target == m_secondLevel.data() && m_firstLevel;
    case Effect::EndProgram:
        return &target == m_main.data();
    default:
        return true;
    }
}

void Shell::Carry(const CommandOutcome& outcome, CanvasWindow& target)
{
    switch (outcome.effect) {
    case Effect::None:
        break;
    case Effect::RepaintAnalysisArea:
        target.InvalidateAnalysisArea();
        break;
    case Effect::DirectRedraw:
        if (CanvasWindow* front = FrontWindow())
            front->DirectRedraw(outcome.command);
        break;
    case Effect::OpenFirstLevel:
        ChangeMenu(outcome.menu);
        OpenFirstLevel(outcome.command);
        break;
    case Effect::OpenSecondLevel:
        ChangeMenu(outcome.menu);
        OpenSecondLevel(target, outcome.menu);
        break;
    case Effect::LeaveFirstLevel:
        ChangeMenu(outcome.menu);
        LeaveFirstLevel(target);
        break;
    case Effect::LeaveSecondLevel:
        ChangeMenu(outcome.menu);
        LeaveSecondLevel(target);
        break;
    case Effect::ShowDialog:
        m_dialogs.ShowCommandDialog(outcome.command, target);
        break;
    case Effect::HandToView:
        target.ViewCommand(outcome.command);
        break;
    case Effect::EndProgram:
        target.CloseByCommand();
        break;
    }
}

void Shell::ChangeMenu(const MenuChange& change)
{
    CanvasWindow* owner
        = change.items == MenuItems::MainWhileAnalysisOpen ? m_main.data() : m_firstLevel.data();
    if (owner)
        owner->SetMenuItemsEnabled(MenuItemIds(change.items), change.enabled);
}

void Shell::OpenFirstLevel(std::uint16_t buttonId)
{
    MainWindow* main = mainWindow();
    CanvasWindow* window = m_createFirstLevel(buttonId, *this, *main);
    if (!window) {
        // No window came into being: the main window stays in front as it was.
        ChangeMenu({ MenuItems::MainWhileAnalysisOpen, true });
        m_state.viewState = viewMain;
        return;
    }
    m_firstLevel = window;
    window->show();
    window->raise();
    window->activateWindow();
}

void Shell::OpenSecondLevel(CanvasWindow& dateWindow, const MenuChange& greyed)
{
    CanvasWindow* window = dateWindow.CreateSecondLevel();
    if (!window) {
        // A window that opens no second level stays in front as it was.
        ChangeMenu({ greyed.items, true });
        m_state.viewState = dateWindow.viewState();
        return;
    }
    m_secondLevel = window;
    window->show();
    window->raise();
    window->activateWindow();
}

void Shell::LeaveFirstLevel(CanvasWindow& window)
{
    MainWindow* main = mainWindow();
    m_firstLevel = nullptr;
    window.CloseByCommand();
    main->canvasWidget().PaintAsUncovered();
    main->activateWindow();
}

void Shell::LeaveSecondLevel(CanvasWindow& window)
{
    CanvasWindow* dateWindow = m_firstLevel.data();
    m_secondLevel = nullptr;
    window.CloseByCommand();
    dateWindow->canvasWidget().PaintAsUncovered();
    dateWindow->activateWindow();
}
