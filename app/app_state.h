#pragma once

#include "draw_history.h"
#include "history_file_stamp.h"
#include "random_numbers.h"
#include "selection.h"

#include <cstdint>
#include <random>
#include <string>

class HistoryLock;

// What the program keeps besides the selections: the history and where it is saved, and the
// random generator. Saves, merges and the generator change it; the command rules never do.
struct SessionData {
    explicit SessionData(DrawHistory initial)
        : history(std::move(initial))
    { }

    DrawHistory history;

    std::mt19937 randomGenerator;

    // The user's history file, where saves go; empty when the history is not saved anywhere.
    std::string historyPath;
    // Why saves to historyPath are refused, or empty when they may go there: set at start-up
    // when an invalid file at historyPath could not be moved aside, which a save would replace.
    std::string historySaveRefusal;
    // The history file as the program last read or wrote it: a save refuses to write over a
    // file that someone else has changed since.
    HistoryFileStamp historyStamp;
    // The lock of historyPath that the program holds while it runs, or null when it holds none.
    const HistoryLock* historyLock = nullptr;
};

// What the windows and the shell share for the life of the process: the selections that the
// command rules answer with, and the session's data. The shell keeps it; windows read it as
// const and change the session's data only through the shell.
struct AppState : Selections, SessionData {
    explicit AppState(DrawHistory initial)
        : SessionData(std::move(initial))
    { }
};
