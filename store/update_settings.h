#pragma once

// What `history update` remembers between runs, per address: the address, the validators its
// last answer gave (ETag, Last-Modified) for the next conditional request, when it was last
// fetched and what that did. The file is $XDG_CONFIG_HOME/tallgrass/update.json, where
// XDG_CONFIG_HOME is an absolute path, else $HOME/.config/tallgrass/update.json (the XDG base
// directory rules, as for the data folder). It is written through the checked file writer,
// atomically, so a failed write leaves the file as it was.

#include "outcome.h"

#include <QDateTime>
#include <QString>

#include <vector>

struct SettingsLocation {
    QString path; // empty when there is no usable place
    QString problem; // why not, naming the variable
};
// Where the settings file `fileName` of the program lives: $XDG_CONFIG_HOME/tallgrass/ when
// XDG_CONFIG_HOME is an absolute path, else $HOME/.config/tallgrass/; no place without an
// absolute HOME either, and then `problem` names the variables for `what` ("the update's
// settings"), so that nothing is ever written to /.
SettingsLocation ConfigFileLocation(const QString& fileName, const QString& what);
SettingsLocation UpdateSettingsLocation();

struct RememberedAddress {
    QString address;
    // The validators of the answer whose draws the history took (merged or already held);
    // empty when there are none, or when that answer was refused or not written.
    QString etag;
    QString lastModified;
    // The history's newest draw (the game's number) once those draws were in it: should the
    // history end before it later (an undo, a new history), a conditional request could
    // answer "nothing new" for draws the history no longer holds, so it is not made.
    int historyLastDraw = 0;
    QDateTime lastFetch; // UTC; invalid when never fetched
    QString
        lastResult; // what the last fetch did, in the words printed: "3 new draws appended, ..."
};

struct UpdateSettings {
    QString current; // the address used when none is given; empty when none is remembered
    std::vector<RememberedAddress> addresses;

    // The address remembered as `address`, or null.
    const RememberedAddress* Find(const QString& address) const;
    // The address remembered as `address`, added when it is new.
    RememberedAddress& Take(const QString& address);
};

struct SettingsRead {
    UpdateSettings settings; // empty when there is no file yet
    QString problem; // "PATH: why" when the file exists and cannot be read as settings
};
SettingsRead ReadUpdateSettings(const QString& path);

// Writes `settings` to `path` atomically, making its folder. Ok, NotSynced or Failed.
Outcome WriteUpdateSettings(const QString& path, const UpdateSettings& settings);
