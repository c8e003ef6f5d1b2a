#pragma once

#include <cstdint>

// The tested number one up and one down: 35 wraps to 1 and 1 to 35.
std::int16_t NextTestedNumber(std::int16_t testedNumber);
std::int16_t PreviousTestedNumber(std::int16_t testedNumber);
