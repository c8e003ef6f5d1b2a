#include "results_dates_internal.h"

#include "results_tokens_internal.h"

#include "text_fields.h"

#include <algorithm>
#include <string>

namespace rows {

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

} // namespace rows
