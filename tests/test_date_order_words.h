#pragma once

// Names for the orders of dates where results are read but shown to no user (the tests of the
// readers, the benchmark, the fuzz target): the companion's, so that the texts read as there.

#include "results_words.h"

inline const DateOrderWords testWords { .dayFirst = "--day-first",
    .monthFirst = "--month-first",
    .asked = "was given",
    .choose = "give --day-first or --month-first",
    .chooseInError = true };
