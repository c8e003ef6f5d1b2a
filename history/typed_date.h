#pragma once

// A date as a player types it, and a date as the program writes it in a sentence. Standard
// library only.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The date written in `text`, or nothing when it reads as no date (or as one that does not
// exist, such as 1997-02-30). Blanks around it are passed over. The forms:
//   1997-03-01                      the history file's own
//   1.3.1997                        day first, with dots
//   March 1, 1997   Mar 1 1997      a month name (three letters or more) and the day
//   1 March 1997                    the day before the month
//   Saturday, March 1, 1997         a weekday first, which must be the date's
// Month and weekday names are English, in any case; the year has four digits.
std::optional<std::chrono::year_month_day> ReadTypedDate(std::string_view text);

// The date as a sentence names it: "Saturday, March 1, 1997".
std::string LongDateText(const std::chrono::year_month_day& date);
