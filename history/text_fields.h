#pragma once

// The pieces of reading a line of text that the strict history reader and the loose results
// reader share: digits, their value and their form in a message, the byte-order mark, and the
// checks of a draw's five numbers. Standard library only.

#include "draw.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

inline bool IsDigits(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a field of digits. Saturates at 1000000, so that a long run of digits cannot
// overflow; any saturated value is out of range for every field anyway.
inline int DigitsValue(std::string_view digits)
{
    constexpr int ceiling = 1'000'000;
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value >= ceiling)
            return ceiling;
    }
    return value;
}

// A field of digits as it appears in a message: as written, a very long one cut short.
inline std::string DigitsForMessage(std::string_view digits)
{
    constexpr std::size_t shownDigits = 12;
    if (digits.size() <= shownDigits)
        return std::string(digits);
    return std::string(digits.substr(0, shownDigits)) + "...";
}

// Checks five fields of digits as a draw's numbers: each 1..35, none repeated. Returns an empty
// string and sets `draw` (ascending) when they are right, else the first thing wrong.
inline std::string ReadDrawNumbers(
    const std::array<std::string_view, numbersPerDraw>& fields, Draw& draw)
{
    Draw read;
    for (std::size_t place = 0; place < fields.size(); ++place) {
        const int value = DigitsValue(fields[place]);
        if (value < lowestNumber || value > highestNumber)
            return "number " + DigitsForMessage(fields[place]) + " is outside 1 to 35";
        read.numbers[place] = static_cast<std::uint8_t>(value);
    }
    read = SortedDraw(read);
    for (std::size_t place = 1; place < read.numbers.size(); ++place) {
        if (read.numbers[place] == read.numbers[place - 1])
            return "number " + std::to_string(read.numbers[place]) + " is repeated";
    }
    draw = read;
    return {};
}
