#pragma once

#include "outcome.h"

#include <QImage>
#include <QString>

// Writes `image` as a PNG file at `path` through the one checked writer (file_writer.h): a
// regular file is replaced whole or left as it was; a FIFO, a device or "-" is written into.
// The writer's outcome; a picture that cannot be encoded fails as a write of `path`.
Outcome WritePng(const QString& path, const QImage& image);

// The same in words: an empty string, or what happened ("cannot write PATH: No space left on
// device", "wrote PATH, but cannot sync its folder to disk: ...").
QString WritePngFile(const QString& path, const QImage& image);
