#pragma once

#include <QSize>
#include <QString>

// The sizes the answer windows were left at, kept for the next time in answer-windows.conf
// beside the views' settings (view_zoom.h): a line "NAME=WIDTHxHEIGHT" per window, written
// through the checked file writer.

// $XDG_CONFIG_HOME/tallgrass/answer-windows.conf, placed as every settings file is
// (ConfigFileLocation); empty when there is no usable place, and nothing is kept then.
QString AnswerSizesPath();

// The size kept for window `name` in the file at `path`; an invalid size for a file that is
// missing, unreadable, or holds none (or a nonsensical one) for it.
QSize ReadAnswerWindowSize(const QString& path, const QString& name);

// Keeps `size` for window `name` in the file at `path` beside the sizes of the other windows,
// its folder made if need be. An empty string, or why it could not be kept.
QString WriteAnswerWindowSize(const QString& path, const QString& name, QSize size);
