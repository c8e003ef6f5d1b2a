#pragma once

// What the parts of the file writer share and no caller needs.

#include <QString>

inline QString CannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}
