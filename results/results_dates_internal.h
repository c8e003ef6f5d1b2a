#pragma once

// The written forms of dates and times of day that the row reader knows, word by word; the
// names of months and weekdays are history/'s DateWords.

#include <array>
#include <optional>
#include <string_view>

namespace rows {

// The three digit parts of a numeric date such as 3/1/1997, 1997-03-01, 1997/03/01, 1.3.1997 or
// 3/1/97, with the character between them; nothing when `text` is not of that form. A time
// joined on with T (1997-03-01T00:00:00.000Z) is passed over.
struct NumericDate {
    std::array<std::string_view, 3> parts;
    char separator;
};

std::optional<NumericDate> SplitNumericDate(std::string_view text);

// True for a date whose first two parts are day and month in either order (3/1/1997, 03-01-97).
inline bool ReadsEitherWay(const NumericDate& date)
{
    return date.separator != '.' && date.parts[0].size() <= 2 && date.parts[1].size() <= 2
        && (date.parts[2].size() == 4 || date.parts[2].size() == 2);
}

// A year of four digits, or of two: the year from 1993 (the game's first) to 2092 that ends in
// them. 0 when `text` is neither.
int YearOf(std::string_view text);

// A day of the month as written before or after a month name: 1, 01, 1., 1st, 2nd, 3rd, 4th,
// 1er, 1º. 0 when `text` is none.
int DayOf(std::string_view text);

// Words that join the parts of a written date: "1 de marzo de 1997", "the 1st of March".
inline bool IsDateJoiner(std::string_view text)
{
    return text == "de" || text == "of" || text == "del" || text == "do";
}

// A time of day after a date (00:00, 12:00:00, 00:00:00.000, 00:00:00Z, 00:00:00+01:00).
bool IsTime(std::string_view text);

// What may follow a time: AM or PM, a zone (GMT, UTC, CET, Z), an offset (+0000, -05:00).
bool IsTimeSuffix(std::string_view text);

} // namespace rows
