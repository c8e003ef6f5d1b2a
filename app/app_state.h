#pragma once

#include "draw_history.h"
#include "history_file_stamp.h"
#include "random_numbers.h"
#include "selection.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

class HistoryLock;

// What the windows and the shell share for the life of the process: the selections that the
// command rules answer with, and the history and the other data the views read.
struct AppState : Selections {
    explicit AppState(DrawHistory initial)
        : history(std::move(initial))
    { }

    DrawHistory history;

    RandomSet randomNumbers {};
    std::mt19937 randomGenerator;

    // Reseeds the generator from the time of day and draws a new set into randomNumbers.
    void DrawNewRandomSet()
    {
        randomGenerator = GeneratorSeededFromTimeOfDay();
        randomNumbers = DrawRandomSet(randomGenerator);
    }

    // The numbers selected on the entry grid, ascending, 0 for a place not yet chosen.
    std::array<std::uint8_t, 5> entryNumbers {};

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
