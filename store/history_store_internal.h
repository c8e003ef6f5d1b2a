#pragma once

// What the parts of the history store share and no caller needs.

#include <QtGlobal>

// A history of 32767 draws with CRLF line ends is about 1.1 MB. Reading stops well beyond that,
// so that a wrong path (a huge log, a device) cannot make the program swallow gigabytes.
constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

#include "file_writer.h"

#include <QDateTime>
#include <QString>

#include <sys/types.h>

#include <optional>
#include <string_view>

struct HistoryVersion;

// Keeps `bytes`, the history file at `historyPath` as it is now (or the built-in history's text
// when there is none, `builtIn`), as a new version numbered after the highest there, with the
// permission bits `mode` and a note naming `change` and `now`. The copy is written and renamed
// first, the note last, and the folder synced. Ok with `kept` describing it; Failed (CreateFolder,
// WriteFile, SyncFolder) with nothing of the version left.
Outcome KeepHistoryVersion(const QString& historyPath, std::string_view bytes,
    std::optional<mode_t> mode, bool builtIn, const QString& change, const QDateTime& now,
    HistoryVersion& kept);

// Removes a version: its note first, then its copy.
void DropHistoryVersion(const HistoryVersion& version);

// Removes every version but the newest versionsKept, and what killed writes of versions left
// (copies without their note, temporaries). Call only while holding the lock.
void PruneHistoryVersions(const QString& historyPath);
