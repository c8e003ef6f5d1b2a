#pragma once

#include <array>
#include <cstdint>

// One draw of the game: five distinct numbers 1..35, kept ascending. A default Draw holds five
// zeros, which is how the blank record of the not yet entered next draw looks.
struct Draw {
    std::array<std::uint8_t, 5> numbers {};

    friend bool operator==(const Draw&, const Draw&) = default;
};

inline constexpr int lowestNumber = 1;
inline constexpr int highestNumber = 35;
inline constexpr int numbersPerDraw = 5;

// True when the draw holds five distinct numbers 1..35 in ascending order.
bool IsValidDraw(const Draw& draw);

// Returns the draw with its numbers sorted ascending; the numbers themselves are not checked.
Draw SortedDraw(Draw draw);
