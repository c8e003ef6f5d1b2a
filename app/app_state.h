#pragma once

#include "history_session.h"
#include "random_numbers.h"
#include "selection.h"

#include <random>

// What the windows and the shell share for the life of the process: the selections that the
// command rules answer with, the session that owns the history, and the random generator. The
// shell keeps it; windows read it as const and change it only through commands to the shell.
struct AppState : Selections {
    explicit AppState(DrawHistory initial, SessionFile savedTo = {})
        : session(std::move(initial), std::move(savedTo))
    { }

    const DrawHistory& history() const { return session.history(); }

    HistorySession session;
    std::mt19937 randomGenerator;
};
