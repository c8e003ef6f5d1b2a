#include "results_reader.h"

#include "draw_calendar.h"
#include "history_csv.h"
#include "text_fields.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using namespace std::chrono;

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '|';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A letter of a word: ASCII letters, and every byte of a UTF-8 sequence (the letters of the
// languages results come in).
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || static_cast<unsigned char>(c) >= 0x80;
}

// ---------------------------------------------------------------------------------------------
// Text before the tokens: blanks that are not ASCII, and money.

// No-break, narrow no-break, thin and figure spaces, which pages and spreadsheets put between
// numbers and in amounts: as blanks they split fields like any other.
constexpr std::array<std::string_view, 4> wideBlanks { "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89",
    "\xE2\x80\x87" };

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

// The length of a currency sign or code at `place`, or 0.
std::size_t CurrencyAt(std::string_view line, std::size_t place)
{
    static constexpr std::array<std::string_view, 12> signs { "\xE2\x82\xAC", "\xC2\xA3",
        "\xC2\xA5", "\xE2\x82\xB9", "R$", "$", "EUR", "USD", "GBP", "CHF", "CAD", "AUD" };
    // Most characters begin no sign: those are told by one look at a table, since this is asked
    // at every character of every line.
    static constexpr std::array<bool, 256> firstBytes = [] {
        std::array<bool, 256> first {};
        for (const std::string_view sign : signs)
            first[static_cast<unsigned char>(sign.front())] = true;
        return first;
    }();
    if (!firstBytes[static_cast<unsigned char>(line[place])])
        return 0;
    const std::string_view rest = line.substr(place);
    for (const std::string_view sign : signs) {
        if (!rest.starts_with(sign))
            continue;
        // A code is a word of its own, not the start of one ("EURO" is no amount).
        if (IsLetter(sign.back()) && sign.size() < rest.size() && IsLetter(rest[sign.size()]))
            continue;
        if (IsLetter(sign.front()) && place > 0 && IsLetter(line[place - 1]))
            continue;
        return sign.size();
    }
    return 0;
}

struct Amount {
    std::size_t end = 0;
    bool grouped = false; // has a thousands separator
    bool decimals = false; // has one or two decimal digits
};

// An amount starting at the digit at `place`: 1234567, 1.234.567,00, 1,234,567.00, 1 234 567,00,
// 1'234'567.50. Groups of three digits after a separator are thousands; one or two digits after
// another separator are decimals.
Amount AmountAt(std::string_view line, std::size_t place)
{
    Amount amount;
    std::size_t end = place;
    while (end < line.size() && IsDigit(line[end]))
        ++end;
    const std::size_t leading = end - place;
    char group = '\0';
    if (leading <= 3) {
        for (;;) {
            if (end + 3 >= line.size())
                break;
            const char separator = line[end];
            if (separator != '.' && separator != ',' && separator != '\'' && separator != ' ')
                break;
            if (group != '\0' && separator != group)
                break;
            if (!(IsDigit(line[end + 1]) && IsDigit(line[end + 2]) && IsDigit(line[end + 3])))
                break;
            if (end + 4 < line.size() && IsDigit(line[end + 4]))
                break;
            group = separator;
            end += 4;
        }
    }
    amount.grouped = group != '\0';
    if (end + 1 < line.size() && (line[end] == '.' || line[end] == ',') && line[end] != group
        && IsDigit(line[end + 1])) {
        std::size_t decimalEnd = end + 1;
        while (decimalEnd < line.size() && IsDigit(line[decimalEnd]))
            ++decimalEnd;
        if (decimalEnd - end - 1 <= 2) {
            amount.decimals = decimalEnd - end - 1 == 2;
            end = decimalEnd;
        }
    }
    amount.end = end;
    return amount;
}

// The stretches of a line that hold money, kept in order and merged where they touch, so that
// each character is blanked once however many amounts and signs a line chains together.
class MoneySpans {
public:
    void Add(std::size_t start, std::size_t end)
    {
        if (!m_spans.empty() && start <= m_spans.back().second)
            m_spans.back().second = std::max(m_spans.back().second, end);
        else
            m_spans.push_back({ start, end });
    }
    bool empty() const { return m_spans.empty(); }
    const std::vector<std::pair<std::size_t, std::size_t>>& spans() const { return m_spans; }

private:
    std::vector<std::pair<std::size_t, std::size_t>> m_spans;
};

// True when an amount could be a number of a draw: one or two digits, 1 to 35, no thousands and
// no decimals. Such an amount is money only when its sign touches it ("$5", "5€"): "€ 5 7 24" is
// a sign and the five numbers, not five euros and four numbers.
bool CouldBeDrawNumber(std::string_view line, std::size_t place, const Amount& amount)
{
    if (amount.grouped || amount.end - place > 2
        || !std::all_of(line.begin() + static_cast<std::ptrdiff_t>(place),
            line.begin() + static_cast<std::ptrdiff_t>(amount.end), IsDigit))
        return false;
    const int value = DigitsValue(line.substr(place, amount.end - place));
    return value >= lowestNumber && value <= highestNumber;
}

// Blanks out money (a currency sign with the amount beside it, or an amount with thousands and
// decimals, as in a jackpot of 1.234.567,00 €), which is never a date nor a number of a draw. A
// sign beside no amount is left as it is, and reads as the stray text it is. Quotes and field
// delimiters outside the amounts are kept, so that fields are counted as before. Returns false,
// and leaves `line` alone, when there is none. One pass over the line.
bool BlankMoney(std::string_view line, std::string& blanked)
{
    MoneySpans money;
    std::size_t signStart = std::string_view::npos; // the last currency sign
    std::size_t signEnd = std::string_view::npos;
    std::size_t moneyEnd = std::string_view::npos; // end of the last amount taken as money
    // An amount at [start, end) beside a sign at [from, to): touching it, or one blank away
    // when it could be no number of a draw.
    const auto beside = [&](std::size_t end, std::size_t start, bool small) {
        return end == start || (!small && end + 1 == start && line[end] == ' ');
    };
    for (std::size_t place = 0; place < line.size();) {
        if (const std::size_t sign = CurrencyAt(line, place); sign > 0) {
            // The amount before the sign, taken as money when it was scanned.
            if (moneyEnd != std::string_view::npos
                && (moneyEnd == place || (moneyEnd + 1 == place && line[moneyEnd] == ' ')))
                money.Add(moneyEnd, place + sign);
            signStart = place;
            signEnd = place + sign;
            place += sign;
            continue;
        }
        // An amount begins a word, or right after its sign ("\xC2\xA3" "25": the sign's last byte
        // is no letter here).
        if (!IsDigit(line[place])
            || (place > 0 && place != signEnd
                && (IsDigit(line[place - 1]) || IsLetter(line[place - 1])
                    || std::string_view(":.,-/").find(line[place - 1])
                        != std::string_view::npos))) {
            ++place;
            continue;
        }
        const Amount amount = AmountAt(line, place);
        const bool small = CouldBeDrawNumber(line, place, amount);
        const bool afterSign = signEnd != std::string_view::npos && beside(signEnd, place, small);
        const bool beforeSign = [&] {
            std::size_t next = amount.end;
            if (next < line.size() && line[next] == ' ' && !small)
                ++next;
            return next < line.size() && CurrencyAt(line, next) > 0;
        }();
        if (afterSign || beforeSign || (amount.grouped && amount.decimals)) {
            money.Add(afterSign ? signStart : place, amount.end);
            moneyEnd = amount.end;
        }
        place = std::max(amount.end, place + 1);
    }
    if (money.empty())
        return false;
    blanked.assign(line);
    for (const auto& [start, end] : money.spans()) {
        for (std::size_t place = start; place < end; ++place) {
            if (blanked[place] != '"' && blanked[place] != ';' && blanked[place] != '\t')
                blanked[place] = ' ';
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tokens.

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
    std::string_view line, char delimiter, std::vector<Token>& tokens, bool* overlong = nullptr)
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

// ---------------------------------------------------------------------------------------------
// Dates.

// The three digit parts of a numeric date such as 3/1/1997, 1997-03-01, 1997/03/01, 1.3.1997 or
// 3/1/97, with the character between them; nothing when `text` is not of that form. A time
// joined on with T (1997-03-01T00:00:00.000Z) is passed over.
struct NumericDate {
    std::array<std::string_view, 3> parts;
    char separator;
};

std::optional<NumericDate> SplitNumericDate(std::string_view text)
{
    if (const std::size_t t = text.find('T'); t != std::string_view::npos && t + 1 < text.size()
        && IsDigit(text[t + 1]) && text.find(':', t) != std::string_view::npos)
        text = text.substr(0, t);
    // Databases and some exports write 19970301: eight digits of a year of the game's time, a
    // month and a day, which no number of a draw can be.
    if (text.size() == 8 && IsDigits(text) && (text.starts_with("19") || text.starts_with("20"))) {
        const NumericDate compact { { text.substr(0, 4), text.substr(4, 2), text.substr(6, 2) },
            '-' };
        const int month = DigitsValue(compact.parts[1]);
        const int day = DigitsValue(compact.parts[2]);
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
            return compact;
        return std::nullopt;
    }
    if (text.size() > 10)
        return std::nullopt;
    const std::size_t first = text.find_first_of("-/.");
    if (first == std::string_view::npos)
        return std::nullopt;
    NumericDate date { {}, text[first] };
    if (SplitAt(text, date.separator, date.parts) != 3)
        return std::nullopt;
    if (!std::all_of(date.parts.begin(), date.parts.end(), IsDigits))
        return std::nullopt;
    return date;
}

// True for a date whose first two parts are day and month in either order (3/1/1997, 03-01-97).
bool ReadsEitherWay(const NumericDate& date)
{
    return date.separator != '.' && date.parts[0].size() <= 2 && date.parts[1].size() <= 2
        && (date.parts[2].size() == 4 || date.parts[2].size() == 2);
}

// A year of four digits, or of two: the year from 1993 (the game's first) to 2092 that ends in
// them. 0 when `text` is neither.
int YearOf(std::string_view text)
{
    if (!IsDigits(text))
        return 0;
    if (text.size() == 4)
        return DigitsValue(text);
    if (text.size() == 2) {
        const int ending = DigitsValue(text);
        return ending >= 93 ? 1900 + ending : 2000 + ending;
    }
    return 0;
}

// A day of the month as written before or after a month name: 1, 01, 1., 1st, 2nd, 3rd, 4th,
// 1er, 1º. 0 when `text` is none.
int DayOf(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    if (digits == 0 || digits > 2)
        return 0;
    static constexpr std::array<std::string_view, 10> endings { "", ".", "st", "nd", "rd", "th",
        "er", "e", "\xC2\xBA", "\xC2\xAA" };
    if (text.size() - digits > 3)
        return 0;
    std::string ending;
    for (const char c : text.substr(digits))
        ending += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (std::find(endings.begin(), endings.end(), ending) == endings.end())
        return 0;
    return DigitsValue(text.substr(0, digits));
}

// Words that join the parts of a written date: "1 de marzo de 1997", "the 1st of March".
bool IsDateJoiner(std::string_view text)
{
    return text == "de" || text == "of" || text == "del" || text == "do";
}

// A time of day after a date (00:00, 12:00:00, 00:00:00.000, 00:00:00Z, 00:00:00+01:00).
bool IsTime(std::string_view text)
{
    std::size_t place = 0;
    int fields = 0;
    for (;;) {
        const std::size_t start = place;
        while (place < text.size() && IsDigit(text[place]))
            ++place;
        if (place - start == 0 || place - start > 2)
            return false;
        ++fields;
        if (place < text.size() && text[place] == ':' && fields < 3) {
            ++place;
            continue;
        }
        break;
    }
    if (fields < 2)
        return false;
    if (place < text.size() && (text[place] == '.' || text[place] == ',')) {
        ++place;
        while (place < text.size() && IsDigit(text[place]))
            ++place;
    }
    std::string_view zone = text.substr(place);
    if (zone.empty() || zone == "Z" || zone == "z")
        return true;
    if (zone.front() != '+' && zone.front() != '-')
        return false;
    zone.remove_prefix(1);
    return zone.size() <= 5
        && std::all_of(zone.begin(), zone.end(), [](char c) { return IsDigit(c) || c == ':'; });
}

// What may follow a time: AM or PM, a zone (GMT, UTC, CET, Z), an offset (+0000, -05:00).
bool IsTimeSuffix(std::string_view text)
{
    std::string word;
    for (const char c : text)
        word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (word == "am" || word == "pm" || word == "a.m." || word == "p.m." || word == "z")
        return true;
    if (!text.empty() && (text.front() == '+' || text.front() == '-') && text.size() <= 6
        && std::all_of(text.begin() + 1, text.end(), [](char c) { return IsDigit(c) || c == ':'; })
        && text.size() >= 3)
        return true;
    // A zone's abbreviation: three or four capitals.
    return (text.size() == 3 || text.size() == 4)
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// ---------------------------------------------------------------------------------------------
// Reading a line.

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
    bool sawDate = false; // a date was written on the line, even one that is wrong
    bool dateProblem = false; // the line's problem is its date
    // The first bonus number marked as one ("+ 7", "(7)"), as written, and how many numbers came
    // before it; -1 for none.
    std::string_view bonusText;
    int numbersBeforeBonus = -1;

    void AddNumber(std::string_view digits)
    {
        if (numberCount < static_cast<int>(numbers.size()))
            numbers[static_cast<std::size_t>(numberCount)] = digits;
        ++numberCount;
        if (!date)
            ++numbersBeforeDate;
    }

    void AddBonus(std::string_view written)
    {
        if (numbersBeforeBonus >= 0)
            return;
        bonusText = written;
        numbersBeforeBonus = numberCount;
    }
};

// A word of a sentence that introduces a draw, folded, in the seven languages: the draw, and
// the small words between it and the date.
bool IsDrawSentenceWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 29> sentenceWords { "draw", "drawing", "ziehung",
        "tirage", "sorteo", "sorteio", "concurso", "estrazione", "concorso", "trekking", "of", "on",
        "the", "vom", "am", "der", "du", "de", "des", "del", "le", "la", "il", "el", "do", "da",
        "van", "op", "-" };
    return std::find(sentenceWords.begin(), sentenceWords.end(), word) != sentenceWords.end();
}

enum Kinds : unsigned {
    kindDate = 1,
    kindWeekday = 2,
    kindNumbers = 4,
    kindAll = 7,
};

class LineReader {
public:
    LineReader(bool dayFirst, const DateWords& words)
        : m_dayFirst(dayFirst)
        , m_words(words)
    { }

    // No month or weekday name is longer than this, in any of the languages; a longer word is
    // not folded, so that a long one costs nothing.
    static constexpr std::size_t longestName = 64;

    int MonthOf(std::string_view text) const
    {
        if (text.empty() || !IsLetter(text.front()) || text.size() > longestName)
            return -1;
        Folded(text);
        if (m_month == unknown)
            m_month = m_words.MonthOf(m_folded);
        return m_month;
    }

    int WeekdayOf(std::string_view text) const
    {
        if (text.empty() || !IsLetter(text.front()) || text.size() > longestName)
            return -1;
        Folded(text);
        if (m_weekday == unknown)
            m_weekday = m_words.WeekdayOf(m_folded);
        return m_weekday;
    }

    // `text` folded (see DateWords::Fold). A token is looked up as a month, a weekday and a
    // word of a sentence in turn, and again when the line is read leniently: it is folded and
    // looked up once, the last one kept.
    const std::string& Folded(std::string_view text) const
    {
        if (text != m_foldedSource) {
            m_folded = m_words.Fold(text);
            m_foldedSource.assign(text);
            m_month = unknown;
            m_weekday = unknown;
        }
        return m_folded;
    }

    // Reads tokens[first, last) into `items`, taking only the kinds in `allowed`. Returns an
    // empty string, or the first thing wrong. `lenient` passes over what is wrong instead, to
    // learn what else the line holds.
    std::string Read(const std::vector<Token>& tokens, std::size_t first, std::size_t last,
        unsigned allowed, LineItems& items, bool lenient = false) const
    {
        bool afterTime = false;
        for (std::size_t place = first; place < last; ++place) {
            const std::string_view text = tokens[place].text;
            const bool wasAfterTime = std::exchange(afterTime, false);
            if (allowed & kindDate) {
                std::string problem;
                if (const std::size_t used = ReadWrittenDate(tokens, place, last, items, problem);
                    used > 0 || !problem.empty()) {
                    if (!problem.empty() && lenient)
                        continue;
                    if (!problem.empty())
                        return problem;
                    place += used - 1;
                    continue;
                }
            }
            if (allowed & kindNumbers) {
                if (IsDigits(text)) {
                    items.AddNumber(text);
                    continue;
                }
                if (std::array<std::string_view, 5> parts; SplitJoinedNumbers(text, parts)) {
                    for (const std::string_view part : parts)
                        items.AddNumber(part);
                    continue;
                }
                // Numbers split by dashes or slashes with blanks around them.
                if (text == "-" || text == "/" || text == "|" || text == "\xE2\x80\x93")
                    continue;
                // An offset after a time of day (20:15 +0100) is no bonus.
                if ((allowed & kindDate) && wasAfterTime && IsTimeSuffix(text)) {
                    afterTime = true;
                    continue;
                }
                // A bonus number, which counts only after the five: "+ 07", "+07", "(7)",
                // "( 7 )". Where it stands is checked once the line is read.
                if (const std::size_t used = BonusAt(tokens, place, last); used > 0) {
                    const std::string_view end = tokens[place + used - 1].text;
                    items.AddBonus(std::string_view(text.data(),
                        static_cast<std::size_t>(end.data() + end.size() - text.data())));
                    place += used - 1;
                    continue;
                }
            }
            if (allowed & kindWeekday) {
                // "March 1, 1997 (Saturday)": a weekday may stand in parentheses.
                const std::string_view bare
                    = text.size() > 2 && text.front() == '(' && text.back() == ')'
                    ? text.substr(1, text.size() - 2)
                    : text;
                if (const int named = WeekdayOf(bare); named >= 0) {
                    if (items.weekday >= 0 && items.weekday != named && !lenient)
                        return "two weekdays on the line: " + QuotedForMessage(items.weekdayText)
                            + " and " + QuotedForMessage(text);
                    items.weekday = named;
                    items.weekdayText = text;
                    continue;
                }
            }
            if (allowed & kindDate) {
                if (IsTime(text)) {
                    afterTime = true;
                    continue;
                }
                if (wasAfterTime && IsTimeSuffix(text)) {
                    afterTime = true;
                    continue;
                }
                // Results pages write a draw as a sentence: "Tirage du samedi 1 mars 1997 : 5 -
                // 7 - ...", "Draw of Saturday, March 1, 1997: ...". The words that say so,
                // before the date, say nothing else.
                if (!items.date && text.size() <= longestName && IsDrawSentenceWord(Folded(text)))
                    continue;
                if (MonthOf(text) > 0 && !lenient) {
                    items.sawDate = true;
                    items.dateProblem = true;
                    return "a month name without a day and a year beside it: "
                        + QuotedForMessage(text);
                }
            }
            if (!lenient)
                return "stray text " + QuotedForMessage(text);
        }
        return {};
    }

private:
    // The tokens a bonus number marked as one takes at tokens[place]: "+ 07" and "( 7 )" take
    // two and three, "+07" and "(7)" one; 0 for none.
    static std::size_t BonusAt(
        const std::vector<Token>& tokens, std::size_t place, std::size_t last)
    {
        const std::string_view text = tokens[place].text;
        if (text == "+" && place + 1 < last && IsDigits(tokens[place + 1].text))
            return 2;
        if (text.size() > 1 && text.front() == '+' && IsDigits(text.substr(1)))
            return 1;
        if (text.size() > 2 && text.front() == '(' && text.back() == ')'
            && IsDigits(text.substr(1, text.size() - 2)))
            return 1;
        if (text == "(" && place + 2 < last && IsDigits(tokens[place + 1].text)
            && tokens[place + 2].text == ")")
            return 3;
        return 0;
    }

    static std::string SetDate(LineItems& items, const year_month_day& date, std::string written)
    {
        items.sawDate = true;
        if (items.date) {
            items.dateProblem = true;
            return "two dates on the line: " + QuotedForMessage(items.dateText) + " and "
                + QuotedForMessage(written);
        }
        if (!date.ok()) {
            items.dateProblem = true;
            return QuotedForMessage(written) + " is not a date";
        }
        items.date = date;
        items.dateText = std::move(written);
        return {};
    }

    // A date starting at tokens[place], in any of its written forms: numeric (1997-03-01,
    // 3/1/1997), a month name joined in (01-Mar-1997), or spread over tokens (1 March 1997,
    // Mar 1, 1997, March 1st, 1997, 1. März 1997, 1 de marzo de 1997). Returns the tokens it
    // takes, or 0 with `problem` set when it is a date gone wrong, or 0 when it is no date.
    std::size_t ReadWrittenDate(const std::vector<Token>& tokens, std::size_t place,
        std::size_t last, LineItems& items, std::string& problem) const
    {
        const std::string_view text = tokens[place].text;
        if (text.empty())
            return 0;
        if (IsDigit(text.front())) {
            if (const std::optional<NumericDate> numeric = SplitNumericDate(text)) {
                problem = ReadNumericDate(*numeric, text, items);
                return problem.empty() ? 1 : 0;
            }
            // 01-Mar-1997, 1.März.1997
            if (std::size_t used = ReadJoinedNameDate(text, items, problem);
                used || !problem.empty())
                return used;
            // 1 March 1997, 1. März 1997, 1 de marzo de 1997
            const int day = DayOf(text);
            if (day == 0)
                return 0;
            std::size_t next = place + 1;
            if (next < last && IsDateJoiner(tokens[next].text))
                ++next;
            if (next >= last)
                return 0;
            const int month = MonthOf(tokens[next].text);
            if (month <= 0)
                return 0;
            std::size_t yearPlace = next + 1;
            if (yearPlace < last && IsDateJoiner(tokens[yearPlace].text))
                ++yearPlace;
            const int yearValue = yearPlace < last ? YearOf(tokens[yearPlace].text) : 0;
            if (yearValue == 0) {
                items.sawDate = true;
                items.dateProblem = true;
                problem = "a month name without a day and a year beside it: "
                    + QuotedForMessage(tokens[next].text);
                return 0;
            }
            problem = SetDate(
                items, year { yearValue } / month / day, Written(tokens, place, yearPlace + 1));
            return problem.empty() ? yearPlace + 1 - place : 0;
        }
        if (!IsLetter(text.front()))
            return 0;
        if (std::size_t used = ReadJoinedNameDate(text, items, problem); used || !problem.empty())
            return used;
        // Mar 1, 1997; March 1st, 1997
        const int month = MonthOf(text);
        if (month <= 0 || place + 1 >= last)
            return 0;
        const int day = DayOf(tokens[place + 1].text);
        std::size_t yearPlace = place + 2;
        if (yearPlace < last && IsDateJoiner(tokens[yearPlace].text))
            ++yearPlace;
        const int yearValue = yearPlace < last ? YearOf(tokens[yearPlace].text) : 0;
        if (day == 0 || yearValue == 0)
            return 0; // maybe a weekday (mar, Tuesday in Spanish); else the caller says what
        problem = SetDate(
            items, year { yearValue } / month / day, Written(tokens, place, yearPlace + 1));
        return problem.empty() ? yearPlace + 1 - place : 0;
    }

    // 01-Mar-1997, 1-mar-97, Mar-01-1997: a month name joined to its day and year by dashes,
    // dots or slashes.
    std::size_t ReadJoinedNameDate(
        std::string_view text, LineItems& items, std::string& problem) const
    {
        const std::size_t joint = text.find_first_of("-/.");
        if (joint == std::string_view::npos || joint == 0 || text.size() > 24)
            return 0;
        std::array<std::string_view, 3> parts;
        if (SplitAt(text, text[joint], parts) != 3)
            return 0;
        int day = 0;
        int month = 0;
        if (IsDigits(parts[0]) && parts[0].size() <= 2) {
            day = DigitsValue(parts[0]);
            month = MonthOf(parts[1]);
        } else if (IsDigits(parts[1]) && parts[1].size() <= 2) {
            month = MonthOf(parts[0]);
            day = DigitsValue(parts[1]);
        }
        const int yearValue = YearOf(parts[2]);
        if (month <= 0 || yearValue == 0)
            return 0;
        problem = SetDate(items, year { yearValue } / month / day, std::string(text));
        return problem.empty() ? 1 : 0;
    }

    static std::string Written(const std::vector<Token>& tokens, std::size_t first, std::size_t end)
    {
        std::string written;
        for (std::size_t place = first; place < end; ++place)
            written += (written.empty() ? "" : " ") + std::string(tokens[place].text);
        return written;
    }

    std::string ReadNumericDate(
        const NumericDate& numeric, std::string_view text, LineItems& items) const
    {
        const auto [a, b, c] = numeric.parts;
        if (a.size() == 4 && b.size() <= 2 && c.size() <= 2)
            return SetDate(items, year { DigitsValue(a) } / DigitsValue(b) / DigitsValue(c),
                std::string(text));
        const int yearValue = YearOf(c);
        if (yearValue == 0 || a.size() > 2 || b.size() > 2) {
            items.sawDate = true;
            items.dateProblem = true;
            return QuotedForMessage(text) + " is not a date in a known form";
        }
        const bool dayFirst = numeric.separator == '.' || m_dayFirst;
        const int dayValue = DigitsValue(dayFirst ? a : b);
        const int monthValue = DigitsValue(dayFirst ? b : a);
        if (monthValue > 12 && numeric.separator != '.') {
            items.sawDate = true;
            items.dateProblem = true;
            return QuotedForMessage(text) + " is not a date read " + (dayFirst ? "day" : "month")
                + " first, as this file's dates are";
        }
        return SetDate(items, year { yearValue } / monthValue / dayValue, std::string(text));
    }

    bool m_dayFirst;
    const DateWords& m_words;
    static constexpr int unknown = -2; // not looked up yet
    mutable std::string m_foldedSource;
    mutable std::string m_folded;
    mutable int m_month = unknown;
    mutable int m_weekday = unknown;
};

// ---------------------------------------------------------------------------------------------
// The header.

enum class Role { Date, Weekday, Numbers, DrawNumber, Ignored };

// The words of a header cell, folded: "Draw Date" -> draw, date; "drawDate" and "draw_date"
// likewise; "Ball1" -> ball, 1; "Numéro complémentaire" -> numero, complementaire.
std::vector<std::string> HeaderWords(std::string_view cell, const DateWords& words)
{
    std::vector<std::string> split;
    // No column is named at such length: it is a title or a note, which names nothing, and
    // splitting it into words would cost what the line is long.
    constexpr std::size_t longestName = 256;
    if (cell.size() > longestName)
        return split;
    std::string word;
    const auto finish = [&] {
        if (!word.empty())
            split.push_back(words.Fold(word));
        word.clear();
    };
    for (std::size_t place = 0; place < cell.size(); ++place) {
        const char c = cell[place];
        const bool letter = IsLetter(c);
        if (!letter && !IsDigit(c)) {
            // "#", "N°" and "Nº" keep their sign, which says "number".
            if (c == '#') {
                finish();
                split.push_back("#");
            }
            finish();
            continue;
        }
        if (!word.empty()) {
            const char before = word.back();
            const bool camel = before >= 'a' && before <= 'z' && c >= 'A' && c <= 'Z';
            const bool digitTurn = IsDigit(before) != IsDigit(c);
            if (camel || digitTurn)
                finish();
        }
        word += c;
    }
    finish();
    return split;
}

// The place that a header of a numbered column gives it: "Ball 3" and "N3" end in it; "3rd",
// "3°", "3º" and a bare "3" are it, as ordinals in any of the languages. 0 for none; a place
// has one or two digits.
int PlaceOf(const std::vector<std::string>& words)
{
    const auto place = [](const std::string& word) {
        return word.size() <= 2 && IsDigits(word) ? DigitsValue(word) : 0;
    };
    if (words.size() > 1 && place(words.back()) > 0)
        return place(words.back());
    static constexpr std::array<std::string_view, 11> ordinalEndings { "st", "nd", "rd", "th",
        "\xC2\xB0", "\xC2\xBA", "\xC2\xAA", "e", "er", "o", "a" };
    if (words.empty() || place(words.front()) == 0 || words.size() > 2)
        return 0;
    if (words.size() == 2
        && std::find(ordinalEndings.begin(), ordinalEndings.end(), words.back())
            == ordinalEndings.end())
        return 0;
    return place(words.front());
}

// The place 1 to 5 of a header of one of the five numbers; 0 for none.
int PlaceOfFive(const std::vector<std::string>& words)
{
    const int place = PlaceOf(words);
    return place <= numbersPerDraw ? place : 0;
}

// Whether a word holds one of `stems`; asked of every word of a header for over a hundred stems,
// so written as plain loops.
bool WordHas(const std::vector<std::string>& words, std::initializer_list<std::string_view> stems)
{
    for (const std::string& word : words) {
        for (const std::string_view stem : stems) {
            if (stem.size() <= word.size() && word.find(stem) != std::string::npos)
                return true;
        }
    }
    return false;
}

bool WordIs(const std::vector<std::string>& words, std::initializer_list<std::string_view> names)
{
    for (const std::string& word : words) {
        for (const std::string_view name : names) {
            if (word == name)
                return true;
        }
    }
    return false;
}

// A date column's words: "Date", "Draw Date", "Datum", "Fecha", "Data".
bool NamesADate(const std::vector<std::string>& words)
{
    return WordHas(words, { "date", "datum", "fecha" }) || WordIs(words, { "data" });
}

// A bonus, extra or additional ball ("Bonus Number", "Zusatzzahl", "Numéro complémentaire").
bool NamesABonus(const std::vector<std::string>& words)
{
    return WordHas(words,
        { "bonus", "extra", "addition", "zusatz", "super", "power", "mega", "lucky", "compl",
            "reintegro", "jolly", "joker", "sterne", "etoile", "estrella", "chance", "star" });
}

// The draw itself: "Draw", "Draw No.", "Ziehung Nr.", "Tirage", "Sorteo".
bool NamesTheDraw(const std::vector<std::string>& words)
{
    return WordHas(words,
        { "draw", "ziehung", "tirage", "sorteo", "sorteio", "concurso", "estrazione", "concorso",
            "trekking" });
}

// A header of a ball numbered past the five: "Ball 6", "N6", "Zahl 7", "6th", a bare "6"; not a
// bonus, nor the draw, nor another game's column ("Bonus 6", "Draw 6", "Spiel 77").
bool NumbersABallPastFive(const std::vector<std::string>& words)
{
    if (PlaceOf(words) <= numbersPerDraw || NamesABonus(words) || NamesTheDraw(words))
        return false;
    if (words.size() == 1 || IsDigits(words.front()))
        return true; // "6", or "6th" as PlaceOf read it
    return WordHas({ words.front() },
               { "ball", "zahl", "boule", "bola", "getal", "numb", "numer", "nummer" })
        || WordIs({ words.front() }, { "n", "nr", "no", "num", "nro" });
}

// What a header cell names, by its words in English, German, French, Spanish, Italian, Dutch or
// Portuguese. A bonus, extra or additional ball is never one of the five, whatever else the
// header says ("Bonus Number", "Zusatzzahl", "Numéro complémentaire"); neither are prizes,
// winners of a tier and counts.
Role HeaderRole(const std::vector<std::string>& words)
{
    if (words.empty())
        return Role::Ignored;
    if (NamesABonus(words))
        return Role::Ignored;
    // One column of all five ("Winning Numbers", "Gewinnzahlen", "Combinación ganadora").
    if (WordHas(words,
            { "numbers", "zahlen", "numeros", "numeri", "nummers", "getallen", "balls", "bolas",
                "boules", "winning", "result", "ergebnis", "resultado", "risultat", "combina",
                "dezenas", "estratti", "uitslag" }))
        return Role::Numbers;
    // Prizes, winners and sales; the dates a ticket may be cashed until ("date de forclusion");
    // which machine and set of balls drew; figures made from the numbers (their sum, how many
    // are odd).
    if (WordHas(words,
            { "winner", "gewinner", "gagnants", "ganadores", "vincit", "winnaar", "ganhador",
                "jackpot", "prize", "prix", "premio", "gewinnsumme", "quote", "payout", "amount",
                "betrag", "montant", "importe", "rank", "rang", "sales", "umsatz", "einsatz",
                "forclusion", "expir", "deadline", "caducidad", "scadenza", "machine", "maschine",
                "gerat", "maquina", "summe", "somme", "suma", "somma", "odd", "even", "match",
                "treffer", "richtig", "acierto", "acerto", "tier", "klasse", "class", "categor",
                "count", "anzahl", "aantal", "cantidad", "quantidade", "quantit" })
        || WordIs(words, { "set", "satz", "sum", "total" }))
        return Role::Ignored;
    // Winners or prizes of a tier, as "5 of 5", "4 + 1" or "3/5": two numbers name a tier, never
    // one of the five.
    if (std::count_if(
            words.begin(), words.end(), [](const std::string& word) { return IsDigits(word); })
        >= 2)
        return Role::Ignored;
    if (NamesADate(words))
        return Role::Date;
    if (WordIs(words,
            { "day", "weekday", "dow", "tag", "wochentag", "jour", "dia", "giorno", "dag",
                "weekdag", "semana" }))
        return Role::Weekday;
    // One of them: "N1", "Ball 3", "Zahl 5", "Boule 1", "Number 2", "1st", "3°", "5". A lone
    // "Number" or "Numéro" is the draw's own number, as "No." is.
    const bool placeOfFive = PlaceOfFive(words) > 0;
    const bool drawWord = NamesTheDraw(words);
    if (!drawWord
        && (placeOfFive || WordHas(words, { "ball", "zahl", "boule", "bola", "getal" })
            || (words.size() > 1 && WordHas(words, { "nummer", "numer", "numb" }))))
        return Role::Numbers;
    // The draw's own number: "Draw", "Draw No.", "Ziehung Nr.", "Tirage", "Sorteo", "#".
    if (drawWord
        || WordIs(words,
            { "#", "no", "nr", "n", "id", "num", "nro", "number", "numero", "nummer", "ref" }))
        return Role::DrawNumber;
    return Role::Ignored;
}

struct Header {
    bool present = false;
    bool ownFormat = false;
    bool usable = false; // names one date column and at least one column of numbers
    int fieldCount = 0;
    std::vector<Role> roles;
    // Why the file cannot be read by this header, for its line; empty when it can.
    std::string problem;
};

Header ReadHeader(std::string_view line, const std::vector<Token>& tokens, int fieldCount,
    const LineReader& reader, const DateWords& words)
{
    Header header;
    // A usable header names a date column and one of numbers: two fields at least.
    if (fieldCount < 2)
        return header;
    // A header names its date column in words.
    if (std::none_of(tokens.begin(), tokens.end(), [](const Token& token) {
            return std::any_of(token.text.begin(), token.text.end(), IsLetter);
        }))
        return header;
    // Nor does a line without a word that may name the date column: every such name has a d or
    // an f (date, datum, fecha, data, in any case or with accents), so most lines are told by
    // their bytes alone.
    const auto mayNameADate = [&](const Token& token) {
        if (std::none_of(token.text.begin(), token.text.end(), [](char c) {
                return c == 'd' || c == 'D' || c == 'f' || c == 'F'
                    || static_cast<unsigned char>(c) >= 0x80;
            }))
            return false;
        const std::string& folded = reader.Folded(token.text);
        return folded.find("dat") != std::string::npos || folded.find("fech") != std::string::npos;
    };
    if (std::none_of(tokens.begin(), tokens.end(), mayNameADate))
        return header;
    // A header holds words where data lines hold a date and numbers. It may number its columns
    // ("Ball 1"), but then it names the date column too, which no data line does.
    // A month name is a date only with digits beside it in its field: a header's "Set" (a set
    // of balls) is also the Italian and Portuguese September.
    std::vector<bool> fieldHasDigits(static_cast<std::size_t>(std::max(fieldCount, 0)) + 1);
    for (const Token& token : tokens) {
        if (std::any_of(token.text.begin(), token.text.end(), IsDigit))
            fieldHasDigits[static_cast<std::size_t>(token.field)] = true;
    }
    const auto isDate = [&](const Token& token) {
        return SplitNumericDate(token.text)
            || (fieldHasDigits[static_cast<std::size_t>(token.field)]
                && reader.MonthOf(token.text) > 0);
    };
    const auto isNumber
        = [](const Token& token) { return IsDigits(token.text) || IsJoinedNumbers(token.text); };
    if (tokens.empty() || std::any_of(tokens.begin(), tokens.end(), isDate))
        return header;
    std::vector<std::string> cells(static_cast<std::size_t>(fieldCount));
    for (const Token& token : tokens) {
        std::string& cell = cells[static_cast<std::size_t>(token.field)];
        if (!cell.empty())
            cell += ' ';
        cell += token.text;
    }
    std::vector<std::vector<std::string>> cellWords;
    cellWords.reserve(cells.size());
    for (const std::string& cell : cells)
        cellWords.push_back(HeaderWords(cell, words));
    // A header names a date column, and most lines before a table name none.
    if (std::none_of(cellWords.begin(), cellWords.end(), NamesADate))
        return header;
    for (const std::vector<std::string>& cell : cellWords)
        header.roles.push_back(HeaderRole(cell));
    // Five columns numbered 1 to 5 are the draw; another column of numbers beside them repeats
    // them ("combinaison gagnante") or is something else, and is not read.
    std::vector<bool> placed;
    for (std::size_t column = 0; column < cells.size(); ++column)
        placed.push_back(
            header.roles[column] == Role::Numbers && PlaceOfFive(cellWords[column]) > 0);
    if (std::count(placed.begin(), placed.end(), true) == 5) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            if (header.roles[column] == Role::Numbers && !placed[column])
                header.roles[column] = Role::Ignored;
        }
    }
    // A ball numbered past the five beside numbered ones is of another game, or a column not
    // known: reading five of six would store a draw that never was.
    if (std::find(placed.begin(), placed.end(), true) != placed.end()) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            if (!NumbersABallPastFive(cellWords[column]))
                continue;
            header.problem = QuotedForMessage(cells[column]) + " (column "
                + std::to_string(column + 1)
                + ") numbers a ball past the five: the file is of another game, or the column "
                  "is one not known (a bonus column is passed over when its header says so)";
            break;
        }
    }
    const auto dates = std::count(header.roles.begin(), header.roles.end(), Role::Date);
    const auto numbers = std::count(header.roles.begin(), header.roles.end(), Role::Numbers);
    header.present = std::none_of(tokens.begin(), tokens.end(), isNumber) || dates > 0;
    if (!header.present)
        return header;
    header.ownFormat = line == historyHeader;
    header.fieldCount = fieldCount;
    header.usable = dates == 1 && numbers >= 1;
    return header;
}

// The field delimiter of a line: a tab, else a semicolon, else a pipe, else a comma outside
// quotes; '\0' when fields are only blank-separated.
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

// The lines of a text, LF or CRLF, found once: where each begins, four bytes a line, so that
// a file of millions of short lines costs little to hold.
class LineTable {
public:
    // No text this large is a results file; ReadResults refuses it before making the table.
    static constexpr std::size_t maxTextBytes = std::numeric_limits<std::uint32_t>::max();

    explicit LineTable(std::string_view text)
        : m_text(text)
    {
        const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        m_starts.reserve(ends + 1);
        for (std::size_t position = 0; position < text.size();) {
            m_starts.push_back(static_cast<std::uint32_t>(position));
            const std::size_t end = text.find('\n', position);
            if (end == std::string_view::npos)
                break;
            position = end + 1;
        }
    }

    std::size_t size() const { return m_starts.size(); }

    std::string_view operator[](std::size_t place) const
    {
        const std::size_t start = m_starts[place];
        std::size_t end = place + 1 < m_starts.size() ? m_starts[place + 1] - 1 : m_text.size();
        if (place + 1 == m_starts.size() && m_text.ends_with('\n'))
            --end;
        std::string_view line = m_text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        return line;
    }

private:
    std::string_view m_text;
    std::vector<std::uint32_t> m_starts;
};

// Where a numeric date in the file shows which part is the day: the first date with a first
// part above 12 (day first) and the first with a second part above 12 (month first); and the
// first date that reads either way.
struct OrderEvidence {
    int dayFirstLine = 0;
    std::string dayFirstText;
    int monthFirstLine = 0;
    std::string monthFirstText;
    int eitherWayLine = 0;
    std::string eitherWayText;
};

OrderEvidence FindOrderEvidence(const LineTable& lines, std::size_t firstData)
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
            const int first = DigitsValue(date->parts[0]);
            const int second = DigitsValue(date->parts[1]);
            if (first > 12 && evidence.dayFirstLine == 0) {
                evidence.dayFirstLine = line;
                evidence.dayFirstText = token.text;
            }
            if (second > 12 && evidence.monthFirstLine == 0) {
                evidence.monthFirstLine = line;
                evidence.monthFirstText = token.text;
            }
            if (first <= 12 && second <= 12 && first != second && evidence.eitherWayLine == 0) {
                evidence.eitherWayLine = line;
                evidence.eitherWayText = token.text;
            }
        }
        if (evidence.dayFirstLine != 0 && evidence.monthFirstLine != 0)
            break;
    }
    return evidence;
}

// Checks what a line was read into and makes it a draw; returns the first thing wrong.
std::string MakeDraw(LineItems& items, bool drawNumberColumnAllowed, ResultsDraw& out)
{
    if (!items.date)
        return "no date on the line";
    // A bonus before the fifth number is one of the five marked wrongly, or the line is of
    // another game: passing over it would leave another number in its place.
    const auto misplacedBonus = [&](int before) {
        if (before == 0)
            return "bonus " + QuotedForMessage(items.bonusText)
                + " before the five numbers; a bonus comes only after them";
        return "bonus " + QuotedForMessage(items.bonusText) + " after only "
            + std::to_string(before) + " of the five numbers; a bonus comes only after them";
    };
    if (items.numbersBeforeBonus >= 0 && items.numbersBeforeBonus < numbersPerDraw)
        return misplacedBonus(items.numbersBeforeBonus);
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
    // A draw number before the date: the bonus must also come after the five that follow it.
    const int drawNumbers = static_cast<int>(first);
    if (items.numbersBeforeBonus >= 0 && items.numbersBeforeBonus < drawNumbers + numbersPerDraw)
        return misplacedBonus(items.numbersBeforeBonus - drawNumbers);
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
    items.dateProblem = true;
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
    items.dateProblem = false;
    out.index = *index;
    out.draw = draw;
    return {};
}

// What one line of the table came to.
struct LineOutcome {
    int line = 0; // 1-based
    bool isDraw = false;
    ResultsDraw draw {};
    std::string problem;
    // A line whose problem is its date: under the other order of day and month it may be right.
    bool dateProblem = false;
    // It may be a title, a notice or a page counter, passed over before the first draw or after
    // the last: it holds no date with numbers, which is what a draw gone wrong looks like.
    bool passable = false;
};

// Where the table begins, and how its lines are split.
struct TableStart {
    std::size_t first = 0; // index of the first line after the header, or of the first draw
    char delimiter = '\0';
    Header header;
    std::vector<int> leading; // lines passed over before it (1-based)
};

class TableReader {
public:
    TableReader(const LineTable& lines, const DateWords& words)
        : m_lines(lines)
        , m_words(words)
    { }

    // Reads the line as a draw: by the header's columns when it has as many fields, else as its
    // tokens come.
    LineOutcome ReadLine(std::size_t place, const TableStart& start, const LineReader& reader)
    {
        LineOutcome outcome;
        outcome.line = static_cast<int>(place) + 1;
        std::string_view line = m_lines[place];
        if (BlankMoney(line, m_blanked))
            line = m_blanked;
        bool overlong = false;
        const int fields = Tokenize(line, start.delimiter, m_tokens, &overlong);
        LineItems items;
        std::string problem;
        ResultsDraw draw { outcome.line, 0, {} };
        const Header& header = start.header;
        if (overlong) {
            problem = "more than " + std::to_string(maxTokensPerLine)
                + " words on the line, far more than a line of results holds";
        } else if (header.usable && start.delimiter != '\0' && fields == header.fieldCount) {
            std::string_view drawNumberText;
            bool drawNumberColumn = false;
            // The header says which column holds what; other columns are not looked at.
            for (std::size_t first = 0; first < m_tokens.size() && problem.empty();) {
                std::size_t end = first;
                while (end < m_tokens.size() && m_tokens[end].field == m_tokens[first].field)
                    ++end;
                switch (header.roles[static_cast<std::size_t>(m_tokens[first].field)]) {
                case Role::Date:
                    problem = reader.Read(m_tokens, first, end, kindDate | kindWeekday, items);
                    break;
                case Role::Weekday:
                    problem = reader.Read(m_tokens, first, end, kindWeekday, items);
                    break;
                case Role::Numbers:
                    problem = reader.Read(m_tokens, first, end, kindNumbers, items);
                    break;
                case Role::DrawNumber:
                    drawNumberColumn = true;
                    drawNumberText = m_tokens[first].text;
                    if (header.ownFormat && end - first > 1)
                        problem = "stray text in the draw number: "
                            + QuotedForMessage(m_tokens[first + 1].text);
                    break;
                case Role::Ignored:
                    break;
                }
                first = end;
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
            problem = reader.Read(m_tokens, 0, m_tokens.size(), kindAll, items);
            if (problem.empty())
                problem = MakeDraw(items, true, draw);
        }
        if (problem.empty()) {
            outcome.isDraw = true;
            outcome.draw = draw;
        } else {
            outcome.dateProblem = items.dateProblem;
            outcome.problem = std::move(problem);
            // A draw gone wrong still holds a date and most of its numbers; a title, a notice or
            // a page counter does not.
            // Fewer than three tokens of digits make fewer than three numbers, whatever else the
            // line holds, and most lines that are no draws are such.
            const auto numbers
                = std::count_if(m_tokens.begin(), m_tokens.end(), [](const Token& token) {
                      return IsDigits(token.text) || IsJoinedNumbers(token.text);
                  });
            outcome.passable = true;
            if (numbers >= 3) {
                LineItems held;
                reader.Read(m_tokens, 0, m_tokens.size(), kindAll, held, true);
                outcome.passable = !(held.date && held.numberCount >= 3);
            }
        }
        return outcome;
    }

    // Finds the header, or the first line that is a draw (or a draw gone wrong); the lines above
    // are passed over. A header names the columns; one that names no usable columns is passed
    // over too, and the lines are read as they come.
    TableStart FindStart()
    {
        TableStart start;
        const LineReader monthFirst(false, m_words);
        const LineReader dayFirst(true, m_words);
        for (std::size_t place = 0; place < m_lines.size(); ++place) {
            const std::string_view line = m_lines[place];
            if (IsBlank(line))
                continue;
            TableStart here;
            here.first = place;
            here.delimiter = Delimiter(line);
            const int fields = Tokenize(line, here.delimiter, m_tokens);
            const Header header = ReadHeader(line, m_tokens, fields, monthFirst, m_words);
            if (header.usable) {
                here.header = header;
                here.first = place + 1;
                here.leading = std::move(start.leading);
                return here;
            }
            const LineOutcome read = ReadLine(place, here, monthFirst);
            if (read.isDraw || !read.passable
                || (read.dateProblem && ReadLine(place, here, dayFirst).isDraw)) {
                here.leading = std::move(start.leading);
                return here;
            }
            start.leading.push_back(static_cast<int>(place) + 1);
        }
        start.first = m_lines.size();
        return start;
    }

private:
    const LineTable& m_lines;
    const DateWords& m_words;
    std::vector<Token> m_tokens;
    std::string m_blanked;
};

// One reading of the table's lines, in one order of day and month.
struct Pass {
    std::vector<ResultsDraw> draws; // in file order
    std::vector<HistoryFileError> errors; // the first lines that are wrong, at most the limit
    std::vector<int> passedOver; // lines before the first draw and after the last
    int dateProblems = 0; // of the lines not passed over
    int firstDateProblemLine = 0;
    int otherProblems = 0; // lines not passed over that are wrong in another way
};

// Reads the lines in one go. Which lines are wrong is known only at the end (a line after the
// last draw so far is passed over if no draw follows it), so every line that is not a draw is
// remembered in a few bytes, and its message kept only where it may come to be one of the first
// `maxErrors` errors: among the first lines that are wrong wherever they stand, or the first
// that are not draws after the first draw.
Pass ReadPass(TableReader& table, const LineTable& lines, const TableStart& start, bool dayFirst,
    const DateWords& words, int maxErrors)
{
    struct Miss {
        int line;
        bool passable;
        bool dateProblem;
    };
    const LineReader reader(dayFirst, words);
    Pass pass;
    std::vector<Miss> misses;
    std::vector<HistoryFileError> messages;
    int unpassable = 0;
    int afterFirstDraw = 0;
    for (std::size_t place = start.first; place < lines.size(); ++place) {
        if (IsBlank(lines[place]))
            continue;
        LineOutcome outcome = table.ReadLine(place, start, reader);
        if (outcome.isDraw) {
            pass.draws.push_back(outcome.draw);
            continue;
        }
        misses.push_back({ outcome.line, outcome.passable, outcome.dateProblem });
        const bool keep = (!outcome.passable && unpassable < maxErrors)
            || (!pass.draws.empty() && afterFirstDraw < maxErrors);
        unpassable += outcome.passable ? 0 : 1;
        afterFirstDraw += pass.draws.empty() ? 0 : 1;
        if (keep)
            messages.push_back({ outcome.line, std::move(outcome.problem) });
    }
    const int firstDraw = pass.draws.empty() ? 0 : pass.draws.front().line;
    const int lastDraw = pass.draws.empty() ? 0 : pass.draws.back().line;
    auto message = messages.begin();
    for (const Miss& miss : misses) {
        const bool around = pass.draws.empty() || miss.line < firstDraw || miss.line > lastDraw;
        if (around && miss.passable) {
            pass.passedOver.push_back(miss.line);
            continue;
        }
        if (miss.dateProblem) {
            if (pass.dateProblems++ == 0)
                pass.firstDateProblemLine = miss.line;
        } else {
            ++pass.otherProblems;
        }
        if (static_cast<int>(pass.errors.size()) == maxErrors)
            continue;
        while (message != messages.end() && message->line < miss.line)
            ++message;
        // Found, by what was kept.
        if (message != messages.end() && message->line == miss.line)
            pass.errors.push_back(std::move(*message));
    }
    return pass;
}

std::string ReadDayFirst(bool dayFirst)
{
    return dayFirst ? "day first" : "month first";
}

// The one error of a file whose dates read two ways, or read against the order asked for, in
// `result`; false when the dates leave the order to be found.
bool OrderError(const OrderEvidence& evidence, DateOrder order, ResultsReadResult& result)
{
    if (evidence.dayFirstLine != 0 && evidence.monthFirstLine != 0) {
        result.problem = ResultsProblem::DatesTwoWays;
        result.errors.push_back({ std::max(evidence.dayFirstLine, evidence.monthFirstLine),
            "the dates read two ways: " + QuotedForMessage(evidence.dayFirstText) + " (line "
                + std::to_string(evidence.dayFirstLine) + ") has its day first, but "
                + QuotedForMessage(evidence.monthFirstText) + " (line "
                + std::to_string(evidence.monthFirstLine) + ") its month first" });
        return true;
    }
    // An order asked for against a date that can only be read the other way: one error that says
    // so, not one per line blaming the file for what was asked. Whoever asked says how it was.
    const bool dayFirstAgainst = order == DateOrder::DayFirst && evidence.monthFirstLine != 0;
    const bool monthFirstAgainst = order == DateOrder::MonthFirst && evidence.dayFirstLine != 0;
    if (!dayFirstAgainst && !monthFirstAgainst)
        return false;
    result.problem = ResultsProblem::AgainstOrder;
    result.dayFirst = dayFirstAgainst;
    result.errors.push_back(dayFirstAgainst
            ? HistoryFileError { evidence.monthFirstLine,
                QuotedForMessage(evidence.monthFirstText) + " has its month first" }
            : HistoryFileError { evidence.dayFirstLine,
                QuotedForMessage(evidence.dayFirstText) + " has its day first" });
    return true;
}

// Reads the table in the order of day and month that the options, the file or the draw schedule
// give, and says in `result` how that order was found. Sets an error and returns nothing when
// the dates read both ways and every line is a draw either way.
std::optional<Pass> ReadInOrder(TableReader& table, const LineTable& lines, const TableStart& start,
    const OrderEvidence& evidence, const ResultsOptions& options, const DateWords& words,
    int maxErrors, ResultsReadResult& result)
{
    const bool fileDecides = evidence.dayFirstLine != 0 || evidence.monthFirstLine != 0;
    const bool eitherWay = evidence.eitherWayLine != 0;
    result.orderOpen = eitherWay && !fileDecides;
    if (options.order != DateOrder::Auto) {
        result.dayFirst = options.order == DateOrder::DayFirst;
        result.dateOrder = eitherWay ? DateOrderReading::Given : DateOrderReading::NotNeeded;
        return ReadPass(table, lines, start, result.dayFirst, words, maxErrors);
    }
    if (fileDecides) {
        result.dayFirst = evidence.dayFirstLine != 0;
        result.dateOrder = DateOrderReading::ByFile;
        return ReadPass(table, lines, start, result.dayFirst, words, maxErrors);
    }
    if (!eitherWay)
        return ReadPass(table, lines, start, false, words, maxErrors);
    // Nothing in the file tells: the draw schedule may, for a date that is a draw date read one
    // way is seldom one read the other.
    Pass monthFirst = ReadPass(table, lines, start, false, words, maxErrors);
    Pass dayFirst = ReadPass(table, lines, start, true, words, maxErrors);
    if (monthFirst.dateProblems == 0 && dayFirst.dateProblems == 0) {
        result.dateOrder = DateOrderReading::Open;
        // Lines wrong in other ways may not have come to their dates: those errors first, and
        // the order is asked for once the lines are draws.
        if (monthFirst.otherProblems > 0)
            return monthFirst;
        result.problem = ResultsProblem::OrderOpen;
        const std::optional<NumericDate> numeric = SplitNumericDate(evidence.eitherWayText);
        const auto asDate = [&](bool dayFirstOrder) {
            const auto [a, b, c] = numeric->parts;
            return IsoDate(year { YearOf(c) } / DigitsValue(dayFirstOrder ? b : a)
                / DigitsValue(dayFirstOrder ? a : b));
        };
        result.errors.push_back({ evidence.eitherWayLine,
            "the dates read both ways: " + QuotedForMessage(evidence.eitherWayText) + " is "
                + asDate(false) + " read month first and " + asDate(true)
                + " read day first, and either way every date is a draw date" });
        return std::nullopt;
    }
    result.dateOrder = DateOrderReading::BySchedule;
    result.dayFirst = dayFirst.dateProblems < monthFirst.dateProblems;
    const Pass& other = result.dayFirst ? monthFirst : dayFirst;
    Pass pass = std::move(result.dayFirst ? dayFirst : monthFirst);
    // Neither order makes every date a draw date: the errors of the one that fits more, and a
    // word that the other was tried.
    if (pass.dateProblems > 0) {
        for (HistoryFileError& error : pass.errors) {
            if (error.line == pass.firstDateProblemLine) {
                error.message += " (dates read " + ReadDayFirst(result.dayFirst) + "; read "
                    + ReadDayFirst(!result.dayFirst) + ", " + std::to_string(other.dateProblems)
                    + " of them are wrong)";
                break;
            }
        }
    }
    return pass;
}

// The error of a file that holds no draws. Lines of numbers that were passed over are draws in
// a form not read: the first says why, so that the refusal names its cause, and is kept in
// `numbersLine`.
HistoryFileError NoDrawsError(TableReader& table, const LineTable& lines, const TableStart& start,
    const std::vector<int>& passedOver, const DateWords& words, int& numbersLine)
{
    const int line = !passedOver.empty() ? passedOver.front()
        : start.first < lines.size()     ? static_cast<int>(start.first) + 1
                                         : 1;
    HistoryFileError error { std::max(line, 1), "the file holds no draws" };
    std::vector<Token> tokens;
    for (const int passed : passedOver) {
        const std::size_t place = static_cast<std::size_t>(passed - 1);
        if (std::count_if(lines[place].begin(), lines[place].end(), IsDigit) < 3)
            continue;
        TableStart alone;
        alone.delimiter = Delimiter(lines[place]);
        Tokenize(lines[place], alone.delimiter, tokens);
        if (std::count_if(tokens.begin(), tokens.end(),
                [](const Token& token) { return IsDigits(token.text); })
            < 3)
            continue;
        const LineOutcome outcome
            = table.ReadLine(place, place >= start.first ? start : alone, LineReader(false, words));
        if (outcome.problem.empty())
            continue;
        error.message
            += ": line " + std::to_string(passed) + " holds numbers, but " + outcome.problem;
        numbersLine = passed;
        break;
    }
    return error;
}

// The same draw twice is harmless when the numbers agree: the later lines are dropped. When they
// differ, each later line is an error, and the draws are dropped.
void DropRepeatedDraws(ResultsReadResult& result, int maxErrors)
{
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
        return;
    }
    std::size_t kept = 0;
    for (std::size_t place = 0; place < result.draws.size(); ++place) {
        if (!repeated[place])
            result.draws[kept++] = result.draws[place];
    }
    result.draws.resize(kept);
}

} // namespace

ResultsReadResult ReadResults(std::string_view text, ResultsOptions options, int maxErrors)
{
    maxErrors = std::max(maxErrors, 1);
    const DateWords& words = options.words != nullptr ? *options.words : EnglishDateWords();
    ResultsReadResult result;
    if (text.size() > LineTable::maxTextBytes) {
        result.problem = ResultsProblem::TooLarge;
        result.errors.push_back({ 1,
            "the text is larger than 4 GiB, far larger than any "
            "results file" });
        return result;
    }
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    std::string plain;
    if (HasWideBlanks(text)) {
        plain = WithPlainBlanks(text);
        text = plain;
    }
    const LineTable lines(text);

    TableReader table(lines, words);
    const TableStart start = table.FindStart();
    if (!start.header.problem.empty()) {
        result.problem = ResultsProblem::BadHeader;
        result.errors.push_back({ static_cast<int>(start.first), start.header.problem });
        return result;
    }
    const OrderEvidence evidence = FindOrderEvidence(lines, start.first);
    if (OrderError(evidence, options.order, result))
        return result;
    std::optional<Pass> pass
        = ReadInOrder(table, lines, start, evidence, options, words, maxErrors, result);
    if (!pass)
        return result;

    result.passedOver = start.leading;
    result.passedOver.insert(
        result.passedOver.end(), pass->passedOver.begin(), pass->passedOver.end());
    if (!pass->errors.empty()) {
        result.problem = ResultsProblem::BadLines;
        result.errors = std::move(pass->errors);
        return result;
    }
    result.draws = std::move(pass->draws);
    if (result.draws.empty()) {
        result.problem = ResultsProblem::NoDraws;
        result.errors.push_back(
            NoDrawsError(table, lines, start, result.passedOver, words, result.numbersLine));
        result.passedOver.clear();
        return result;
    }
    DropRepeatedDraws(result, maxErrors);
    if (!result.errors.empty())
        result.problem = ResultsProblem::BadLines;
    return result;
}
