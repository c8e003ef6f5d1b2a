#pragma once

#include "draw.h"

#include <QString>

class HistorySession;

// Stores `draw` as the draw of entry slot `entrySlot`: records 1..208 are replaced, 209 (the
// next, not yet entered draw) is appended. The change is made on a copy of the history, which
// the session's one commit writes to its file (kept in memory only when it has none) and only
// then makes its history. The selections are the rules' (cmEntrySaved).
//
// `stored` tells whether the draw was stored. When it was not, `message` says why, in words for
// the user, and nothing has changed: not the history or the file. A save is refused when the
// session's saves are refused (file.saveRefusal), when the store is full (32767 draws), when the
// file has been changed on disk since file.stamp was taken (the stamp is renewed by every save
// that puts a file in place), and when the file cannot be written. When it was stored,
// `message` is empty, or a warning that the file is in place but could not be made sure of (its
// folder could not be synced to disk).
struct [[nodiscard]] StoredEntry {
    bool stored = false;
    QString message;
};
StoredEntry SaveEntry(HistorySession& session, int entrySlot, const Draw& draw);
