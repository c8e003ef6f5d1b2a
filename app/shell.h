#pragma once

#include "command_rules.h"
#include "shell_dialogs.h"

#include <QPointer>

#include <cstdint>

class CommandWindow;
class MainWindow;
class QWidget;
struct AppState;
struct SessionData;

// Carries out the command rules on the windows. Every button, menu item, pick and internal
// command of every window comes here (Deliver, DeliverPick, DeliverToFront); the shell asks the
// rules what must happen, stores the selections they answer and turns the effect into window calls.
// It is the one writer of the selections. It keeps track of the windows that are open: the main
// window, at most one first-level and one second-level window.
class Shell {
public:
    // Makes the first-level window that main-window button `buttonId` (idFrequency..idRandom)
    // opens, as a child of `parent`; nullptr for a view the program does not have.
    using FirstLevelFactory
        = CommandWindow* (*)(std::uint16_t buttonId, Shell& shell, MainWindow& parent);

    // Finds the window of Answers item `id` (cmFirstAnswer..cmLastAnswer) among the children of
    // `parent`, or makes it there, not yet shown; nullptr for an id it does not know.
    using AnswerWindowFactory = QWidget* (*)(std::uint16_t id, Shell& shell, QWidget& parent);

    // Draws the first random set into `state`.
    Shell(AppState& state, FirstLevelFactory createFirstLevel, Dialogs& dialogs = ProgramDialogs());

    const AppState& state() const { return m_state; }
    // The history and its file, for a save or a merge.
    SessionData& session() const;
    Dialogs& dialogs() const { return m_dialogs; }

    // The answer windows come from the composition root, as the views' windows do; without a
    // factory the Answers items open nothing.
    void SetAnswerWindowFactory(AnswerWindowFactory factory) { m_createAnswer = factory; }
    QWidget* MakeAnswerWindow(std::uint16_t id, QWidget& parent);

    void SetMainWindow(MainWindow* window);
    MainWindow* mainWindow() const;
    CommandWindow* firstLevelWindow() const;
    CommandWindow* secondLevelWindow() const;
    // The window in front: the second-level window if one is open, else the first-level one,
    // else the main window.
    CommandWindow* FrontWindow() const;

    // Delivers a button or menu command (or a key's command) to `target`, the window that owns
    // the button or menu; it has been carried out when this returns.
    void Deliver(std::uint16_t id, CommandWindow& target);
    // Delivers a press or typed number of `target`'s view that picked `number` (AnswerPick).
    void DeliverPick(int number, CommandWindow& target);
    // Delivers a date typed in "Go to Date" of date window `target` (AnswerGoToDate).
    void DeliverDate(const std::chrono::year_month_day& date, CommandWindow& target);
    // Delivers an internal command to the front window.
    void DeliverToFront(std::uint16_t id);

private:
    // False when the windows open do not allow the effect (a window that is not the one
    // registered for its level): then nothing changes, the selections neither.
    bool CanCarry(const CommandOutcome& outcome, const CommandWindow& target) const;
    // Stores the selections and carries out the effect. A window to open is made first: one that
    // cannot be made leaves everything as it was.
    void Carry(const CommandOutcome& outcome, CommandWindow& target);
    void Store(const Selections& selections);
    // Reseeds the generator from the time of day and draws a set, in the order drawn.
    EntryNumbers DrawnRandomSet();
    void ChangeMenu(const MenuChange& change);
    void Show(CommandWindow& window);
    void LeaveFirstLevel(CommandWindow& window);
    void LeaveSecondLevel(CommandWindow& window);

    AppState& m_state;
    FirstLevelFactory m_createFirstLevel;
    AnswerWindowFactory m_createAnswer = nullptr;
    Dialogs& m_dialogs;
    QPointer<CommandWindow> m_main;
    QPointer<CommandWindow> m_firstLevel;
    QPointer<CommandWindow> m_secondLevel;
};
