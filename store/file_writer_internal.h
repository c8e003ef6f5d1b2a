#pragma once

// What the parts of the file writer share and no caller needs.

#include "outcome.h"
#include "outcome_text.h"

#include <QString>

inline Outcome CannotWrite(const QString& path, const QString& reason)
{
    return Outcome::Failure(Trouble::WriteFile, Fact(path), Fact(reason));
}
