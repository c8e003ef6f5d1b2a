#include "typed_date.h"

#include "date_words.h"
#include "draw_calendar.h"

#include <charconv>
#include <vector>

using namespace std::chrono;

namespace {

// The whole of `text` as a number of at most `digits` digits, or -1.
int NumberOf(std::string_view text, std::size_t digits)
{
    int value = -1;
    if (text.empty() || text.size() > digits)
        return -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc {} && end == text.data() + text.size() ? value : -1;
}

std::optional<year_month_day> DateOf(int year, int month, int day)
{
    if (year < 1000 || month < 1 || day < 1)
        return std::nullopt;
    const year_month_day date { std::chrono::year { year },
        std::chrono::month { static_cast<unsigned>(month) },
        std::chrono::day { static_cast<unsigned>(day) } };
    return date.ok() ? std::optional(date) : std::nullopt;
}

// `text` cut at `separator` into exactly three parts, or none.
std::optional<std::vector<std::string_view>> ThreeParts(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t place = 0; place <= text.size(); ++place) {
        if (place == text.size() || text[place] == separator) {
            parts.push_back(text.substr(start, place - start));
            start = place + 1;
        }
    }
    return parts.size() == 3 ? std::optional(parts) : std::nullopt;
}

// The words of `text`, cut at blanks and commas.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t place = 0; place <= text.size(); ++place) {
        const bool cut = place == text.size() || text[place] == ' ' || text[place] == ','
            || text[place] == '\t';
        if (cut) {
            if (place > start)
                words.push_back(text.substr(start, place - start));
            start = place + 1;
        }
    }
    return words;
}

std::optional<year_month_day> NumericDate(std::string_view text)
{
    if (const auto iso = ThreeParts(text, '-'); iso && (*iso)[0].size() == 4)
        return DateOf(NumberOf((*iso)[0], 4), NumberOf((*iso)[1], 2), NumberOf((*iso)[2], 2));
    if (const auto dotted = ThreeParts(text, '.'); dotted && (*dotted)[2].size() == 4)
        return DateOf(
            NumberOf((*dotted)[2], 4), NumberOf((*dotted)[1], 2), NumberOf((*dotted)[0], 2));
    return std::nullopt;
}

} // namespace

std::optional<year_month_day> ReadTypedDate(std::string_view text)
{
    std::vector<std::string_view> words = Words(text);
    if (words.size() == 1)
        return NumericDate(words[0]);
    const DateWords& names = EnglishDateWords();
    int weekday = -1;
    if (words.size() == 4) {
        weekday = names.WeekdayOf(names.Fold(words[0]));
        if (weekday < 0)
            return std::nullopt;
        words.erase(words.begin());
    }
    if (words.size() != 3 || words[2].size() != 4)
        return std::nullopt;
    const int year = NumberOf(words[2], 4);
    std::optional<year_month_day> date;
    if (const int month = names.MonthOf(names.Fold(words[0])); month > 0)
        date = DateOf(year, month, NumberOf(words[1], 2));
    else if (const int later = names.MonthOf(names.Fold(words[1])); later > 0)
        date = DateOf(year, later, NumberOf(words[0], 2));
    if (date && weekday >= 0
        && std::chrono::weekday { sys_days { *date } }.c_encoding()
            != static_cast<unsigned>(weekday))
        return std::nullopt;
    return date;
}

std::string LongDateText(const year_month_day& date)
{
    const unsigned weekday = std::chrono::weekday { sys_days { date } }.c_encoding();
    return std::string(dayNames[weekday]) + ", " + monthNames[static_cast<unsigned>(date.month())]
        + ' ' + std::to_string(static_cast<unsigned>(date.day())) + ", "
        + std::to_string(static_cast<int>(date.year()));
}
