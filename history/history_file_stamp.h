#pragma once

#include <cstdint>

// What the history file looked like when the program last read or wrote it, so that a save can
// tell that someone else has changed it since. Two stamps differ when the file was replaced,
// written, made or removed.
struct HistoryFileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const HistoryFileStamp&) const = default;
};
