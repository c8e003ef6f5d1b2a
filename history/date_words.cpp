#include "date_words.h"

#include "draw_calendar.h"

std::string DateWords::Fold(std::string_view word) const
{
    std::string folded;
    for (const char c : word)
        folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (folded.ends_with('.'))
        folded.pop_back();
    return folded;
}

void DateWords::Add(Names& names, std::string_view name, int index)
{
    const std::string folded = Fold(name);
    names[folded] = index;
}

const DateWords& EnglishDateWords()
{
    static const DateWords words = [] {
        DateWords english;
        for (int month = 1; month <= 12; ++month)
            english.AddMonth(monthNames[static_cast<std::size_t>(month)], month);
        for (int day = 0; day < 7; ++day)
            english.AddWeekday(dayNames[static_cast<std::size_t>(day)], day);
        return english;
    }();
    return words;
}
