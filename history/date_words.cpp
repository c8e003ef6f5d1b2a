#include "date_words.h"

#include "draw_calendar.h"

namespace {

// The code point of the UTF-8 sequence at `place`, and its length; a byte that starts no
// sequence is taken as it is, with length 1 and no code point (0).
std::pair<char32_t, std::size_t> CodePointAt(std::string_view text, std::size_t place)
{
    const auto byte = static_cast<unsigned char>(text[place]);
    std::size_t length = 0;
    char32_t point = 0;
    if (byte >= 0xC2 && byte <= 0xDF) {
        length = 2;
        point = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        length = 3;
        point = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        point = byte & 0x07;
    } else {
        return { 0, 1 };
    }
    if (place + length > text.size())
        return { 0, 1 };
    for (std::size_t next = 1; next < length; ++next) {
        const auto continuation = static_cast<unsigned char>(text[place + next]);
        if ((continuation & 0xC0) != 0x80)
            return { 0, 1 };
        point = (point << 6) | (continuation & 0x3F);
    }
    return { point, length };
}

} // namespace

std::string DateWords::Fold(std::string_view word) const
{
    std::string folded;
    folded.reserve(word.size());
    for (std::size_t place = 0; place < word.size();) {
        const char c = word[place];
        if (static_cast<unsigned char>(c) < 0x80) {
            folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            ++place;
            continue;
        }
        const auto [point, length] = CodePointAt(word, place);
        if (const auto base = m_baseLetters.find(point); point != 0 && base != m_baseLetters.end())
            folded += base->second;
        else
            folded.append(word.substr(place, length));
        place += length;
    }
    if (folded.ends_with('.'))
        folded.pop_back();
    return folded;
}

void DateWords::Add(Names& names, Words& ambiguous, std::string_view name, int index)
{
    const std::string folded = Fold(name);
    if (folded.empty())
        return;
    const auto add = [&](const std::string& form) {
        if (ambiguous.contains(form))
            return;
        const auto [found, added] = names.emplace(form, index);
        if (!added && found->second != index) {
            names.erase(found);
            ambiguous.insert(form);
        }
    };
    add(folded);
    // Beginnings cut at a letter's boundary, never inside a UTF-8 sequence.
    for (std::size_t length = 3; length < folded.size(); ++length) {
        if ((static_cast<unsigned char>(folded[length]) & 0xC0) == 0x80)
            continue;
        add(folded.substr(0, length));
    }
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
