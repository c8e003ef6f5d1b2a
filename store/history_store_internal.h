#pragma once

// What the parts of the history store share and no caller needs.

#include <QtGlobal>

// A history of 32767 draws with CRLF line ends is about 1.1 MB. Reading stops well beyond that,
// so that a wrong path (a huge log, a device) cannot make the program swallow gigabytes.
constexpr qint64 maxFileBytes = 8 * 1024 * 1024;
