#pragma once

#include "draw_history.h"
#include "outcome.h"
#include "shell_dialogs.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>

class CommandWindow;
class MainWindow;
class QMainWindow;
class QWidget;
struct AppState;

// The shell as the windows see it: the state to read, as const, and where to send their
// commands. The shell (shell.h) is the one implementation; windows never include it, so that
// the shell may know the windows without the windows knowing it.
class CommandDesk {
public:
    // The selections and the session, as the shell keeps them.
    virtual const AppState& state() const = 0;
    virtual Dialogs& dialogs() const = 0;

    // Delivers a button or menu command (or a key's command) to `target`, the window that owns
    // the button or menu; it has been carried out when this returns.
    virtual void Deliver(std::uint16_t id, CommandWindow& target) = 0;
    // Delivers a press or typed number of `target`'s view that picked `number` (AnswerPick).
    virtual void DeliverPick(int number, CommandWindow& target) = 0;
    // Delivers a date typed in "Go to Date" of date window `target` (AnswerGoToDate).
    virtual void DeliverDate(const std::chrono::year_month_day& date, CommandWindow& target) = 0;
    // The one change of the session's history (HistorySession::Commit): a merge, an undo.
    virtual Outcome CommitHistory(DrawHistory updated, const QString& change) = 0;
    // Why the entry window's last save failed, as the user was told; empty when it did not fail
    // or the entry window opened since.
    virtual const QString& lastEntrySaveProblem() const = 0;

    // The main window, the first-level and the second-level window, bottom up; null for one
    // not open.
    virtual std::array<QMainWindow*, 3> OpenWindows() const = 0;
    // Finds the window of Answers item `id` (cmFirstAnswer..cmLastAnswer) among the children of
    // `parent`, or makes it there, not yet shown; nullptr for an id it does not know or without
    // a factory of answer windows.
    virtual QWidget* MakeAnswerWindow(std::uint16_t id, QWidget& parent) = 0;
    // The main window registers itself as it is made.
    virtual void SetMainWindow(MainWindow* window) = 0;

protected:
    ~CommandDesk() = default;
};
