#pragma once

// The words of a line of a results file, as the parts of the row reader share them: the
// characters that split them, the tokens with the field each stands in, the fields' delimiter,
// and numbers joined into one word.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rows {

// Asked at every character of every line: inline.
inline bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '|';
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A letter of a word: ASCII letters, and every byte of a UTF-8 sequence (the letters of the
// languages results come in).
inline bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || static_cast<unsigned char>(c) >= 0x80;
}

// `text` with no-break, narrow no-break, thin and figure spaces made plain blanks, which pages
// and spreadsheets put between numbers and in amounts: as blanks they split fields like any
// other.
std::string WithPlainBlanks(std::string_view text);
bool HasWideBlanks(std::string_view text);

struct Token {
    std::string_view text;
    int field; // 0-based field of the line, counted by the file's delimiter
};

// No line of results holds more words than this: a draw's line has a few dozen, the widest
// table a few hundred. Past it the rest of the line is not split, so that what a line costs to
// read stays small whatever its length.
constexpr std::size_t maxTokensPerLine = 65536;

// Splits `line` into tokens at blanks, tabs, commas and semicolons; a quoted stretch ("...")
// is split the same way but never ends a field. `delimiter` ('\0' for none) counts fields.
// Returns the number of fields; `overlong`, when given, tells whether the line went past
// maxTokensPerLine (only the tokens before it are then kept).
int Tokenize(
    std::string_view line, char delimiter, std::vector<Token>& tokens, bool* overlong = nullptr);

// The parts of `text` split at `separator`; at most `most` parts, else nothing.
template <std::size_t most>
std::size_t SplitAt(
    std::string_view text, char separator, std::array<std::string_view, most>& parts)
{
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        if (count == most)
            return 0;
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts[count++] = text.substr(start, end - start);
        if (end == text.size())
            return count;
        start = end + 1;
    }
}

// Five numbers joined by dashes, slashes or dots, as in 05-07-24-27-35 or 3/11/18/22/34; the
// numbers in `parts`.
bool SplitJoinedNumbers(std::string_view text, std::array<std::string_view, 5>& parts);
bool IsJoinedNumbers(std::string_view text);

// The field delimiter of a line: a tab, else a semicolon, else a pipe, else a comma outside
// quotes; '\0' when fields are only blank-separated.
char Delimiter(std::string_view line);

// A line of nothing but separators and quotes.
bool IsBlank(std::string_view line);

} // namespace rows
