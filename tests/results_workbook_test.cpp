#include "results_tables.h"

#include <gtest/gtest.h>
