#pragma once

#include <array>
#include <chrono>
#include <optional>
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

// The date as YYYY-MM-DD, the form the history file keeps.
std::string IsoDate(const std::chrono::year_month_day& date);

// The draw's date as YYYY-MM-DD: IsoDate(DrawDate(index).date).
std::string IsoDrawDate(int index);

// The inverse of DrawDate: the archive index of the draw held on `date`, or nothing when no draw
// falls on it (a day before the first draw, a Saturday-only week's Wednesday, any other weekday,
// an invalid date). Dates far in the future give indices well past the store's limit; none
// overflows an int.
std::optional<int> DrawIndexOfDate(const std::chrono::year_month_day& date);

// One month of the calendar as a page of six week rows, Sunday first.
struct MonthPageInfo {
    int firstWeekday = 1; // weekday of the 1st: 1 = Sunday .. 7 = Saturday
    int monthLength = 31; // 28..31
    // cells[r][c]: the day in week row r (0..5, top first) and column c (0 = Sunday .. 6), or 0
    // for a blank cell. Six rows always hold the whole month.
    std::array<std::array<int, 7>, 6> cells {};
};

// The page of `month` (1..12) of `year` in the Gregorian calendar: February has 29 days in a
// year divisible by 4, except in a century year not divisible by 400 (2100, 2200, 2300).
MonthPageInfo MonthPage(int year, int month);

// The texts of the draw with archive index `index`, each for every index from 0 up:
// - DayText: the day of the month right-aligned in two characters, " 8" or "17";
// - SelectedDateText: "Saturday April 17, 1993", "Saturday May  8, 1993";
// - PageCaption: SelectedDateText with one blank added at each end, step by step, until it is
//   at least 50 characters long;
// - SpanCaption: SelectedDateText with blanks appended up to 29 characters, then " (", the
//   number of draws counted from the first held through this one (`drawsCounted`), and
//   " Draw)" or " Draws)": "Saturday April 17, 1993       (1 Draw)";
// - MonthTitle: the month name, two blanks and the year, with one blank added at each end,
//   step by step, until it is at least 30 characters long.
std::string DayText(int index);
std::string SelectedDateText(int index);
std::string PageCaption(int index);
std::string SpanCaption(int index, int drawsCounted);
std::string MonthTitle(int index);
