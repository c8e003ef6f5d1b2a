#pragma once

#include <array>
#include <chrono>
#include <string>

// The day names, index 0 (Sunday) to 6 (Saturday).
inline constexpr std::array<const char*, 7> dayNames {
    "Sunday",
    "Monday",
    "Tuesday",
    "Wednesday",
    "Thursday",
    "Friday",
    "Saturday",
};

// The month names, index 1 (January) to 12; index 0 is unused.
inline constexpr std::array<const char*, 13> monthNames {
    "",
    "January",
    "February",
    "March",
    "April",
    "May",
    "June",
    "July",
    "August",
    "September",
    "October",
    "November",
    "December",
};

struct DrawDateInfo {
    std::chrono::year_month_day date;
    int weekday; // 0 = Sunday .. 6 = Saturday, an index into dayNames
};

// Returns the date of the draw with archive index `index` (0 is the first draw, Saturday
// April 17, 1993), for every index from 0 up. Draws 0..33 were held every Saturday; from draw
// 34 (Wednesday December 8, 1993) on, an even index is a Wednesday draw and an odd index the
// Saturday three days later. Dates come from the Gregorian calendar, so 2100 is no leap year.
DrawDateInfo DrawDate(int index);

// The draw's date as YYYY-MM-DD, the form the history file keeps.
std::string IsoDrawDate(int index);
