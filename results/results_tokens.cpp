#include "results_tokens_internal.h"

#include "draw.h"
#include "text_fields.h"

namespace rows {

namespace {

constexpr std::array<std::string_view, 4> wideBlanks { "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89",
    "\xE2\x80\x87" };

} // namespace

std::string WithPlainBlanks(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t place = 0; place < text.size();) {
        bool wide = false;
        for (const std::string_view blank : wideBlanks) {
            if (text.substr(place).starts_with(blank)) {
                plain += ' ';
                place += blank.size();
                wide = true;
                break;
            }
        }
        if (!wide)
            plain += text[place++];
    }
    return plain;
}

bool HasWideBlanks(std::string_view text)
{
    return text.find("\xC2\xA0") != std::string_view::npos
        || text.find("\xE2\x80") != std::string_view::npos;
}

int Tokenize(std::string_view line, char delimiter, std::vector<Token>& tokens, bool* overlong)
{
    tokens.clear();
    if (overlong != nullptr)
        *overlong = false;
    int field = 0;
    std::size_t start = std::string_view::npos;
    bool quoted = false;
    const auto finish = [&](std::size_t end) {
        // A colon ends a sentence's lead-in ("March 1, 1997: 5 7 24 27 35", "1 mars 1997 :"), and
        // is no part of the word before it.
        if (start != std::string_view::npos && end > start && line[end - 1] == ':')
            --end;
        if (start != std::string_view::npos && end > start)
            tokens.push_back({ line.substr(start, end - start), field });
        start = std::string_view::npos;
    };
    for (std::size_t place = 0; place < line.size(); ++place) {
        const char c = line[place];
        // A token would begin here beyond the last one kept.
        if (tokens.size() == maxTokensPerLine && start == std::string_view::npos && !IsSeparator(c)
            && (c != '"' || (quoted && place + 1 < line.size() && line[place + 1] == '"'))) {
            if (overlong != nullptr)
                *overlong = true;
            return field + 1;
        }
        if (c == '"') {
            // A doubled quote inside quotes stays in the token, which then reads as stray text.
            if (quoted && place + 1 < line.size() && line[place + 1] == '"') {
                if (start == std::string_view::npos)
                    start = place;
                ++place;
                continue;
            }
            finish(place);
            quoted = !quoted;
        } else if (IsSeparator(c)) {
            finish(place);
            if (c == delimiter && !quoted)
                ++field;
        } else if (start == std::string_view::npos) {
            start = place;
        }
    }
    finish(line.size());
    return field + 1;
}

bool SplitJoinedNumbers(std::string_view text, std::array<std::string_view, 5>& parts)
{
    if (text.size() > 14)
        return false;
    const std::size_t joint = text.find_first_of("-/.");
    if (joint == std::string_view::npos)
        return false;
    std::array<std::string_view, 6> split;
    if (SplitAt(text, text[joint], split) != numbersPerDraw)
        return false;
    for (std::size_t place = 0; place < numbersPerDraw; ++place) {
        if (!IsDigits(split[place]) || split[place].size() > 2)
            return false;
        parts[place] = split[place];
    }
    return true;
}

bool IsJoinedNumbers(std::string_view text)
{
    std::array<std::string_view, 5> parts;
    return SplitJoinedNumbers(text, parts);
}

char Delimiter(std::string_view line)
{
    bool quoted = false;
    bool semicolon = false;
    bool pipe = false; // as databases and wiki tables write them
    bool comma = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\t')
            return '\t';
        semicolon = semicolon || c == ';';
        pipe = pipe || c == '|';
        comma = comma || c == ',';
    }
    return semicolon ? ';' : pipe ? '|' : comma ? ',' : '\0';
}

bool IsBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return IsSeparator(c) || c == '"'; });
}

} // namespace rows
