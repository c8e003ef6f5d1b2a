#include "results_reader.h"

#include "draw_calendar.h"
#include "history_csv.h"
#include "text_fields.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>

using namespace std::chrono;

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The index (1..12, or 0..6 for days) of the name that `word` spells in full or shortens to at
// least three letters ("Mar", "Sept", "Sat."); -1 when it names none.
template <std::size_t count>
int NameIndex(std::string_view word, const std::array<const char*, count>& names)
{
    if (word.ends_with('.'))
        word.remove_suffix(1);
    if (word.size() < 3)
        return -1;
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view name = names[index];
        if (word.size() > name.size())
            continue;
        bool same = true;
        for (std::size_t place = 0; place < word.size() && same; ++place)
            same = Lower(word[place]) == Lower(name[place]);
        if (same)
            return static_cast<int>(index);
    }
    return -1;
}

int MonthOfName(std::string_view word)
{
    return NameIndex(word, monthNames); // index 0 is "", which nothing matches
}

int WeekdayOfName(std::string_view word)
{
    return NameIndex(word, dayNames);
}

struct Token {
    std::string_view text;
    int field; // 0-based field of the line, counted by the file's delimiter
};

// Splits `line` into tokens at blanks, tabs, commas and semicolons; a quoted stretch ("...")
// is split the same way but never ends a field. `delimiter` ('\0' for none) counts fields.
// Returns the number of fields.
int Tokenize(std::string_view line, char delimiter, std::vector<Token>& tokens)
{
    tokens.clear();
    int field = 0;
    std::size_t start = std::string_view::npos;
    bool quoted = false;
    const auto finish = [&](std::size_t end) {
        if (start != std::string_view::npos)
            tokens.push_back({ line.substr(start, end - start), field });
        start = std::string_view::npos;
    };
    for (std::size_t place = 0; place < line.size(); ++place) {
        const char c = line[place];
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

// The three digit parts of a numeric date such as 3/1/1997, 1997-03-01 or 1.3.1997, with the
// character between them; nothing when `text` is not of that form.
struct NumericDate {
    std::array<std::string_view, 3> parts;
    char separator;
};

std::optional<NumericDate> SplitNumericDate(std::string_view text)
{
    const std::size_t first = text.find_first_of("-/.");
    if (first == std::string_view::npos)
        return std::nullopt;
    const char separator = text[first];
    const std::size_t second = text.find(separator, first + 1);
    if (second == std::string_view::npos
        || text.find(separator, second + 1) != std::string_view::npos)
        return std::nullopt;
    NumericDate date { { text.substr(0, first), text.substr(first + 1, second - first - 1),
                           text.substr(second + 1) },
        separator };
    if (!std::all_of(date.parts.begin(), date.parts.end(), IsDigits))
        return std::nullopt;
    return date;
}

// True for a date whose first two parts are day and month in either order (3/1/1997, 03-01-1997).
bool ReadsEitherWay(const NumericDate& date)
{
    return date.separator != '.' && date.parts[0].size() <= 2 && date.parts[1].size() <= 2
        && date.parts[2].size() == 4;
}

// Five numbers joined by dashes, as in 05-07-24-27-35.
bool IsDashedNumbers(std::string_view text)
{
    if (text.size() > 14 || std::count(text.begin(), text.end(), '-') != 4)
        return false;
    std::size_t start = 0;
    for (int part = 0; part < 5; ++part) {
        const std::size_t end = std::min(text.find('-', start), text.size());
        if (!IsDigits(text.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

// What a line is made of once its tokens are read.
struct LineItems {
    std::optional<year_month_day> date;
    std::string dateText; // the date as written, for messages
    int weekday = -1;
    std::string_view weekdayText;
    // The numbers' digits as written, for their values and for messages.
    std::array<std::string_view, 8> numbers {};
    int numberCount = 0; // may exceed numbers.size(); only the first ones are kept
    int numbersBeforeDate = 0;

    void AddNumber(std::string_view digits)
    {
        if (numberCount < static_cast<int>(numbers.size()))
            numbers[static_cast<std::size_t>(numberCount)] = digits;
        ++numberCount;
        if (!date)
            ++numbersBeforeDate;
    }
};

enum Kinds : unsigned {
    kindDate = 1,
    kindWeekday = 2,
    kindNumbers = 4,
    kindAll = 7,
};

class LineReader {
public:
    explicit LineReader(bool dayFirst)
        : m_dayFirst(dayFirst)
    { }

    // Reads tokens[first, last) into `items`, taking only the kinds in `allowed`. Returns an
    // empty string, or the first thing wrong.
    std::string Read(const std::vector<Token>& tokens, std::size_t first, std::size_t last,
        unsigned allowed, LineItems& items) const
    {
        for (std::size_t place = first; place < last; ++place) {
            const std::string_view text = tokens[place].text;
            if ((allowed & kindNumbers) && IsDigits(text)) {
                items.AddNumber(text);
                continue;
            }
            if ((allowed & kindNumbers) && IsDashedNumbers(text)) {
                for (std::size_t start = 0; start < text.size();) {
                    const std::size_t end = std::min(text.find('-', start), text.size());
                    items.AddNumber(text.substr(start, end - start));
                    start = end + 1;
                }
                continue;
            }
            if (allowed & kindWeekday) {
                if (const int named = WeekdayOfName(text); named >= 0) {
                    if (items.weekday >= 0 && items.weekday != named)
                        return "two weekdays on the line: " + QuotedForMessage(items.weekdayText)
                            + " and " + QuotedForMessage(text);
                    items.weekday = named;
                    items.weekdayText = text;
                    continue;
                }
            }
            if (allowed & kindDate) {
                if (const int namedMonth = MonthOfName(text); namedMonth > 0) {
                    // Mar 1, 1997: the day and the year are the next two tokens.
                    if (place + 2 >= last || !IsDigits(tokens[place + 1].text)
                        || tokens[place + 1].text.size() > 2 || tokens[place + 2].text.size() != 4
                        || !IsDigits(tokens[place + 2].text))
                        return "a month name without a day and a four-digit year after it: "
                            + QuotedForMessage(text);
                    const std::string written = std::string(text) + ' '
                        + std::string(tokens[place + 1].text) + ", "
                        + std::string(tokens[place + 2].text);
                    if (std::string problem = SetDate(items,
                            year { DigitsValue(tokens[place + 2].text) } / namedMonth
                                / DigitsValue(tokens[place + 1].text),
                            written);
                        !problem.empty())
                        return problem;
                    place += 2;
                    continue;
                }
                if (const std::optional<NumericDate> numeric = SplitNumericDate(text)) {
                    if (std::string problem = ReadNumericDate(*numeric, text, items);
                        !problem.empty())
                        return problem;
                    continue;
                }
            }
            return "stray text " + QuotedForMessage(text);
        }
        return {};
    }

private:
    static std::string SetDate(LineItems& items, const year_month_day& date, std::string written)
    {
        if (items.date)
            return "two dates on the line: " + QuotedForMessage(items.dateText) + " and "
                + QuotedForMessage(written);
        if (!date.ok())
            return QuotedForMessage(written) + " is not a date";
        items.date = date;
        items.dateText = std::move(written);
        return {};
    }

    std::string ReadNumericDate(
        const NumericDate& numeric, std::string_view text, LineItems& items) const
    {
        const auto [a, b, c] = numeric.parts;
        if (a.size() == 4 && numeric.separator != '.' && b.size() <= 2 && c.size() <= 2)
            return SetDate(items, year { DigitsValue(a) } / DigitsValue(b) / DigitsValue(c),
                std::string(text));
        if (c.size() != 4 || a.size() > 2 || b.size() > 2)
            return QuotedForMessage(text)
                + " is not a date in a known form (the year needs four digits)";
        const bool dayFirst = numeric.separator == '.' || m_dayFirst;
        const int dayValue = DigitsValue(dayFirst ? a : b);
        const int monthValue = DigitsValue(dayFirst ? b : a);
        if (monthValue > 12 && numeric.separator != '.')
            return QuotedForMessage(text) + " is not a date read " + (dayFirst ? "day" : "month")
                + " first, as this file's dates are";
        return SetDate(items, year { DigitsValue(c) } / monthValue / dayValue, std::string(text));
    }

    bool m_dayFirst;
};

enum class Role { Ignored, Date, Weekday, DrawNumber, Numbers };

Role HeaderRole(const std::vector<Token>& tokens, int field)
{
    std::string name;
    for (const Token& token : tokens) {
        if (token.field != field)
            continue;
        if (!name.empty())
            name += ' ';
        for (const char c : token.text)
            name += Lower(c);
    }
    if (name.find("date") != std::string::npos)
        return Role::Date;
    if (name == "day" || name == "weekday" || name == "day of week" || name == "dow")
        return Role::Weekday;
    const auto has = [&name](const char* word) { return name.find(word) != std::string::npos; };
    // One column of all five ("Numbers", "Winning Numbers", "Draw Numbers"), or one of them
    // ("n1", "Ball 3", "Number 5"); a single "Draw Number" is the draw's own number.
    if (has("numbers") || has("ball") || has("result") || has("winning"))
        return Role::Numbers;
    if (has("draw") || name == "#" || name == "no" || name == "no." || name == "nr" || name == "id")
        return Role::DrawNumber;
    if ((!name.empty() && name.back() >= '1' && name.back() <= '5') || has("num"))
        return Role::Numbers;
    return Role::Ignored;
}

struct Header {
    bool present = false;
    bool ownFormat = false;
    bool usable = false; // names one date column and at least one column of numbers
    int fieldCount = 0;
    std::vector<Role> roles;
};

Header ReadHeader(std::string_view line, const std::vector<Token>& tokens, int fieldCount)
{
    Header header;
    // A header holds words where data lines hold a date and numbers. It may number its columns
    // ("Ball 1"), but then it names the date column too, which no data line does.
    const auto isDate = [](const Token& token) {
        return SplitNumericDate(token.text) || MonthOfName(token.text) > 0;
    };
    const auto isNumber
        = [](const Token& token) { return IsDigits(token.text) || IsDashedNumbers(token.text); };
    const auto namesDate = [](const Token& token) {
        std::string word;
        for (const char c : token.text)
            word += Lower(c);
        return word.find("date") != std::string::npos;
    };
    header.present = !tokens.empty() && std::none_of(tokens.begin(), tokens.end(), isDate)
        && (std::none_of(tokens.begin(), tokens.end(), isNumber)
            || std::any_of(tokens.begin(), tokens.end(), namesDate));
    if (!header.present)
        return header;
    header.ownFormat = line == historyHeader;
    header.fieldCount = fieldCount;
    int dates = 0;
    int numbers = 0;
    for (int field = 0; field < fieldCount; ++field) {
        header.roles.push_back(HeaderRole(tokens, field));
        dates += header.roles.back() == Role::Date;
        numbers += header.roles.back() == Role::Numbers;
    }
    header.usable = dates == 1 && numbers >= 1;
    return header;
}

// The field delimiter of the file, from its first line: a tab, else a semicolon, else a comma
// outside quotes; '\0' when fields are only blank-separated.
char Delimiter(std::string_view line)
{
    bool quoted = false;
    bool semicolon = false;
    bool comma = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\t')
            return '\t';
        semicolon = semicolon || c == ';';
        comma = comma || c == ',';
    }
    return semicolon ? ';' : comma ? ',' : '\0';
}

bool IsBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return IsSeparator(c) || c == '"'; });
}

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 24 + 1);
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t end = std::min(text.find('\n', position), text.size());
        std::string_view line = text.substr(position, end - position);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        position = end + 1;
    }
    return lines;
}

// Where a numeric date in the file shows which part is the day: the first date with a first
// part above 12 (day first) and the first with a second part above 12 (month first).
struct OrderEvidence {
    int dayFirstLine = 0;
    std::string dayFirstText;
    int monthFirstLine = 0;
    std::string monthFirstText;
};

OrderEvidence FindOrderEvidence(const std::vector<std::string_view>& lines, std::size_t firstData)
{
    OrderEvidence evidence;
    std::vector<Token> tokens;
    for (std::size_t place = firstData; place < lines.size(); ++place) {
        // Only a line with a slash or a dash can hold such a date; most lines are skipped here.
        if (lines[place].find_first_of("/-") == std::string_view::npos)
            continue;
        Tokenize(lines[place], '\0', tokens);
        for (const Token& token : tokens) {
            const std::optional<NumericDate> date = SplitNumericDate(token.text);
            if (!date || !ReadsEitherWay(*date))
                continue;
            const int line = static_cast<int>(place) + 1;
            if (DigitsValue(date->parts[0]) > 12 && evidence.dayFirstLine == 0) {
                evidence.dayFirstLine = line;
                evidence.dayFirstText = token.text;
            }
            if (DigitsValue(date->parts[1]) > 12 && evidence.monthFirstLine == 0) {
                evidence.monthFirstLine = line;
                evidence.monthFirstText = token.text;
            }
        }
        if (evidence.dayFirstLine != 0 && evidence.monthFirstLine != 0)
            break;
    }
    return evidence;
}

// Checks what a line was read into and makes it a draw; returns the first thing wrong.
std::string MakeDraw(const LineItems& items, bool drawNumberColumnAllowed, ResultsDraw& out)
{
    if (!items.date)
        return "no date on the line";
    int count = items.numberCount;
    int before = items.numbersBeforeDate; // of the five, once a draw number is set aside
    std::size_t first = 0;
    // A draw-number column beside the date: one number on one side, the five on the other.
    if (count == numbersPerDraw + 1 && drawNumberColumnAllowed) {
        if (items.numbersBeforeDate == 1) {
            first = 1;
            count = numbersPerDraw;
            before = 0;
        } else if (items.numbersBeforeDate == numbersPerDraw) {
            count = numbersPerDraw;
        } else {
            return "not five numbers (found 6); if one of them is a draw number, a header naming "
                   "the columns tells which";
        }
    }
    if (count != numbersPerDraw)
        return "not five numbers (found " + std::to_string(count) + ")";
    // Five numbers split by the date are most likely a draw number and four numbers, one missing.
    if (drawNumberColumnAllowed && before != 0 && before != numbersPerDraw)
        return "numbers on both sides of the date (" + std::to_string(before) + " before it, "
            + std::to_string(numbersPerDraw - before) + " after); the five belong together";
    std::array<std::string_view, numbersPerDraw> fields;
    std::copy_n(
        items.numbers.begin() + static_cast<std::ptrdiff_t>(first), fields.size(), fields.begin());
    Draw draw;
    if (std::string problem = ReadDrawNumbers(fields, draw); !problem.empty())
        return problem;
    const year_month_day date = *items.date;
    const auto dayOfWeek = static_cast<std::size_t>(weekday { sys_days { date } }.c_encoding());
    if (items.weekday >= 0 && static_cast<std::size_t>(items.weekday) != dayOfWeek)
        return "the weekday " + QuotedForMessage(items.weekdayText) + " does not match "
            + IsoDate(date) + ", a " + dayNames[dayOfWeek];
    const std::optional<int> index = DrawIndexOfDate(date);
    if (!index) {
        if (sys_days { date } < sys_days { DrawDate(0).date })
            return QuotedForMessage(items.dateText) + " is before the first draw, "
                + IsoDrawDate(0);
        return QuotedForMessage(items.dateText) + " (" + IsoDate(date) + ", a "
            + dayNames[dayOfWeek] + ") is not a draw date";
    }
    out.index = *index;
    out.draw = draw;
    return {};
}

} // namespace

ResultsReadResult ReadResults(std::string_view text, ResultsOptions options, int maxErrors)
{
    maxErrors = std::max(maxErrors, 1);
    ResultsReadResult result;
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    const std::vector<std::string_view> lines = Lines(text);

    std::size_t first = 0;
    while (first < lines.size() && IsBlank(lines[first]))
        ++first;
    if (first == lines.size()) {
        result.errors.push_back({ 1, "the file holds no draws" });
        return result;
    }

    std::vector<Token> tokens;
    const char delimiter = Delimiter(lines[first]);
    const int headerFields = Tokenize(lines[first], delimiter, tokens);
    const Header header = ReadHeader(lines[first], tokens, headerFields);
    const std::size_t firstData = header.present ? first + 1 : first;

    const OrderEvidence evidence = FindOrderEvidence(lines, firstData);
    if (evidence.dayFirstLine != 0 && evidence.monthFirstLine != 0) {
        result.errors.push_back({ std::max(evidence.dayFirstLine, evidence.monthFirstLine),
            "the dates read two ways: " + QuotedForMessage(evidence.dayFirstText) + " (line "
                + std::to_string(evidence.dayFirstLine) + ") has its day first, but "
                + QuotedForMessage(evidence.monthFirstText) + " (line "
                + std::to_string(evidence.monthFirstLine) + ") its month first" });
        return result;
    }
    // --day-first against a date that can only be month first: one error that says so, not one
    // per line blaming the file for what the option asked.
    if (options.order == DateOrder::DayFirst && evidence.monthFirstLine != 0) {
        result.errors.push_back({ evidence.monthFirstLine,
            "--day-first was given, but " + QuotedForMessage(evidence.monthFirstText)
                + " has its month first" });
        return result;
    }
    const LineReader reader(options.order == DateOrder::DayFirst || evidence.dayFirstLine != 0);

    result.draws.reserve(lines.size() - firstData);
    for (std::size_t place = firstData; place < lines.size(); ++place) {
        if (IsBlank(lines[place]))
            continue;
        const int lineNumber = static_cast<int>(place) + 1;
        const int fields = Tokenize(lines[place], delimiter, tokens);
        LineItems items;
        std::string problem;
        ResultsDraw draw { lineNumber, 0, {} };
        std::string_view drawNumberText;
        bool drawNumberColumn = false;
        if (header.usable && delimiter != '\0' && fields == header.fieldCount) {
            // The header says which column holds what; other columns are not looked at.
            for (std::size_t start = 0; start < tokens.size() && problem.empty();) {
                std::size_t end = start;
                while (end < tokens.size() && tokens[end].field == tokens[start].field)
                    ++end;
                switch (header.roles[static_cast<std::size_t>(tokens[start].field)]) {
                case Role::Date:
                    problem = reader.Read(tokens, start, end, kindDate | kindWeekday, items);
                    break;
                case Role::Weekday:
                    problem = reader.Read(tokens, start, end, kindWeekday, items);
                    break;
                case Role::Numbers:
                    problem = reader.Read(tokens, start, end, kindNumbers, items);
                    break;
                case Role::DrawNumber:
                    drawNumberColumn = true;
                    drawNumberText = tokens[start].text;
                    if (end - start > 1)
                        problem = "stray text in the draw number: "
                            + QuotedForMessage(tokens[start + 1].text);
                    break;
                case Role::Ignored:
                    break;
                }
                start = end;
            }
            if (problem.empty())
                problem = MakeDraw(items, false, draw);
            // In our own format the draw number must agree with the date; other files number
            // their draws in their own ways.
            if (problem.empty() && header.ownFormat && drawNumberColumn
                && (!IsDigits(drawNumberText) || DigitsValue(drawNumberText) != draw.index + 1)) {
                problem = "draw number " + QuotedForMessage(drawNumberText)
                    + " does not match the date " + IsoDrawDate(draw.index) + ", which is draw "
                    + std::to_string(draw.index + 1);
            }
        } else {
            problem = reader.Read(tokens, 0, tokens.size(), kindAll, items);
            if (problem.empty())
                problem = MakeDraw(items, true, draw);
        }
        if (!problem.empty()) {
            result.errors.push_back({ lineNumber, std::move(problem) });
            if (static_cast<int>(result.errors.size()) >= maxErrors)
                break;
            continue;
        }
        result.draws.push_back(draw);
    }

    if (result.draws.empty() && result.errors.empty()) {
        result.errors.push_back({ static_cast<int>(firstData) + 1, "the file holds no draws" });
        return result;
    }

    // The same draw twice: harmless when the numbers agree, an error on the later line when not.
    std::vector<std::size_t> order(result.draws.size());
    for (std::size_t place = 0; place < order.size(); ++place)
        order[place] = place;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return result.draws[a].index < result.draws[b].index;
    });
    std::vector<bool> repeated(result.draws.size(), false);
    for (std::size_t place = 1; place < order.size(); ++place) {
        const ResultsDraw& earlier = result.draws[order[place - 1]];
        const ResultsDraw& later = result.draws[order[place]];
        if (later.index != earlier.index)
            continue;
        repeated[order[place]] = true;
        if (later.draw != earlier.draw) {
            result.errors.push_back({ later.line,
                "the draw of " + IsoDrawDate(later.index) + " is also on line "
                    + std::to_string(earlier.line) + ", with other numbers" });
        }
        // Later repeats compare with the first line of that draw.
        order[place] = order[place - 1];
    }
    if (!result.errors.empty()) {
        std::stable_sort(result.errors.begin(), result.errors.end(),
            [](const HistoryFileError& a, const HistoryFileError& b) { return a.line < b.line; });
        if (static_cast<int>(result.errors.size()) > maxErrors)
            result.errors.resize(static_cast<std::size_t>(maxErrors));
        result.draws.clear();
        return result;
    }
    std::size_t kept = 0;
    for (std::size_t place = 0; place < result.draws.size(); ++place) {
        if (!repeated[place])
            result.draws[kept++] = result.draws[place];
    }
    result.draws.resize(kept);
    return result;
}

std::string DateOrderNote(const ResultsReadResult&, bool)
{
    return {};
}

std::string PassedOverNote(const std::vector<int>&)
{
    return {};
}
