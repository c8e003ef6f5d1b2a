#pragma once

// The words of dates in results files: month and weekday names, full and short, in the languages
// that results pages and exports come in. The reader gets them from outside (results/ fills them
// from the locale data of the languages it knows), so that it stays free of any library; the
// English names of the game's own calendar serve where nothing else is given. Standard library
// only.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class DateWords {
public:
    // A letter beyond ASCII, as its code point, is written on the lower-case ASCII letter
    // `base` ("é" on 'e', "Ä" on 'a'). Set the letters before the names.
    void AddBaseLetter(char32_t letter, char base) { m_baseLetters[letter] = base; }
    // Adds a month (1..12) or weekday (0..6 from Sunday) name, as it is and every beginning of it
    // of three or more letters ("Sept", "Thur"). A word that comes to name two months, or two
    // weekdays, names none: it no longer tells which.
    void AddMonth(std::string_view name, int month)
    {
        Add(m_months, m_ambiguousMonths, name, month);
    }
    void AddWeekday(std::string_view name, int weekday)
    {
        Add(m_weekdays, m_ambiguousWeekdays, name, weekday);
    }

    // `word` in lower case with its accents taken off and one final dot dropped: "März" ->
    // "marz", "Sáb." -> "sab". Bytes that are not UTF-8 are kept as they are.
    std::string Fold(std::string_view word) const;
    // The month 1..12 or weekday 0..6 that a folded word names, or -1.
    int MonthOf(const std::string& folded) const { return Find(m_months, folded); }
    int WeekdayOf(const std::string& folded) const { return Find(m_weekdays, folded); }

private:
    using Names = std::unordered_map<std::string, int>;
    using Words = std::unordered_set<std::string>;
    void Add(Names& names, Words& ambiguous, std::string_view name, int index);
    static int Find(const Names& names, const std::string& folded)
    {
        const auto found = names.find(folded);
        return found == names.end() ? -1 : found->second;
    }

    Names m_months;
    Names m_weekdays;
    Words m_ambiguousMonths; // forms that name more than one, kept out for good
    Words m_ambiguousWeekdays;
    std::unordered_map<char32_t, char> m_baseLetters;
};

// The English names of draw_calendar.h, for callers without locale data.
const DateWords& EnglishDateWords();
