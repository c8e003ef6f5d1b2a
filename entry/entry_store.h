#pragma once

#include "draw.h"

#include <QString>

struct SessionData;

// Stores `draw` as the draw of entry slot `entrySlot`: records 1..208 are replaced, 209 (the
// next, not yet entered draw) is appended. The change is made on a copy of the history, the copy
// is written to session.historyPath (kept in memory only when the path is empty), and only then
// does it become session.history. The selections are the rules' (cmEntrySaved).
//
// `stored` tells whether the draw was stored. When it was not, `message` says why, in words for
// the user, and nothing has changed: not the history or the file. A save is
// refused when state.historySaveRefusal is set, when the store is full (32767 draws), when the
// file has been changed on disk since state.historyStamp was taken (the stamp is renewed by
// every save that puts a file in place), and when the file cannot be written. When it was
// stored, `message` is empty, or a warning that the file is in place but could not be made sure
// of (its folder could not be synced to disk).
struct [[nodiscard]] StoredEntry {
    bool stored = false;
    QString message;
};
StoredEntry StoreEntry(SessionData& session, int entrySlot, const Draw& draw);
