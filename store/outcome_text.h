#pragma once

// The facts of an Outcome as both the program and the companion say them, one phrase with no
// capital and no full stop, for them to put into their own sentences: "cannot write PATH: No
// space left on device", "wrote PATH, but cannot sync its folder to disk: Input/output error",
// "the lock PATH is held by process 4242 (tallgrass)". An outcome of the history's
// replacement (`replacing`) ends with what became of the history: "; nothing changed", "; the
// backup PATH.bak was renewed and holds the history as it was, and PATH is unchanged", or, not
// synced, "; the history was replaced and its backup renewed, but a power cut now could undo
// that". Empty for Ok.

#include "outcome.h"

#include <QString>

QString OutcomeText(const Outcome& outcome);
