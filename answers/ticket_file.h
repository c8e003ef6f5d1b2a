#pragma once

#include "draw.h"

#include <string>
#include <string_view>
#include <vector>

// A file of tickets: one a line, five numbers 1..35 separated by anything that is neither a
// letter nor a digit. Blank lines, lines starting with # and a first line that is the header of
// `analyze wheel --format csv` (number1,number2,...,number5) are passed over; a line with a word
// that is not a number is refused.
struct TicketLineError {
    int line = 0; // counted from 1
    std::string message;
};
struct TicketLines {
    std::vector<Draw> tickets; // each ascending, in the file's order
    std::vector<TicketLineError> errors; // at most `maxErrors`; none when the file is good
};
inline constexpr int maxTicketLines = 100000;
TicketLines ReadTicketLines(std::string_view text, int maxErrors = 20);
