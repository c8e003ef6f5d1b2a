#pragma once

// Names for the orders of dates in the tests of the results readers, which show no reading to a
// user: the companion's, so that the texts read as the user reads them there.

#include "results_words.h"

inline const DateOrderWords testWords { "--day-first", "--month-first", "was given",
    "give --day-first or --month-first", true };
