#pragma once

#include <QImage>
#include <QString>

// Writes `image` as a PNG file at `path` through the one checked writer (file_writer.h): a
// regular file is replaced whole or left as it was; a FIFO, a device or "-" is written into.
// Returns an empty string, or why not ("cannot write PATH: No space left on device").
QString WritePngFile(const QString& path, const QImage& image);
