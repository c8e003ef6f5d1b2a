#include "ticket_file.h"

#include "draw_history.h"

#include <algorithm>
#include <cctype>

TicketLines ReadTicketLines(std::string_view text, int maxErrors)
{
    TicketLines read;
    const auto fail = [&](int line, std::string message) {
        if (static_cast<int>(read.errors.size()) < maxErrors)
            read.errors.push_back({ line, std::move(message) });
    };
    int line = 0;
    bool firstLine = true;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view content = text.substr(begin, end - begin);
        begin = end + 1;
        ++line;
        const std::size_t first = content.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || content[first] == '#')
            continue;
        // The header `analyze wheel --format csv` writes above its tickets.
        const std::string_view trimmed
            = content.substr(first, content.find_last_not_of(" \t\r") + 1 - first);
        const bool header = firstLine && trimmed == "number1,number2,number3,number4,number5";
        firstLine = false;
        if (header)
            continue;
        // Words are runs of letters and digits; a number is a word of digits alone, so that
        // "number1" is refused rather than read as the number 1.
        std::vector<std::string_view> numbers;
        std::string_view word;
        for (std::size_t at = 0; at < content.size();) {
            if (!std::isalnum(static_cast<unsigned char>(content[at]))) {
                ++at;
                continue;
            }
            const std::size_t from = at;
            while (at < content.size() && std::isalnum(static_cast<unsigned char>(content[at])))
                ++at;
            const std::string_view found = content.substr(from, at - from);
            if (word.empty() && std::any_of(found.begin(), found.end(), [](char c) {
                    return !std::isdigit(static_cast<unsigned char>(c));
                }))
                word = found;
            numbers.push_back(found);
        }
        if (!word.empty()) {
            fail(line, "'" + std::string(word) + "' is not a number from 1 to 35");
            continue;
        }
        if (numbers.size() != 5) {
            fail(line,
                "a ticket is five numbers, but this line holds " + std::to_string(numbers.size()));
            continue;
        }
        Draw ticket;
        bool good = true;
        for (std::size_t place = 0; place < 5 && good; ++place) {
            const std::string_view digits = numbers[place];
            const int number = digits.size() > 2
                ? 0
                : (digits.size() == 2 ? 10 * (digits[0] - '0') + (digits[1] - '0')
                                      : digits[0] - '0');
            if (number < lowestNumber || number > highestNumber) {
                fail(line, std::string(digits) + " is not a number from 1 to 35");
                good = false;
            } else if (std::find(ticket.numbers.begin(), ticket.numbers.begin() + place, number)
                != ticket.numbers.begin() + place) {
                fail(line, std::to_string(number) + " appears twice in the ticket");
                good = false;
            } else {
                ticket.numbers[place] = static_cast<std::uint8_t>(number);
            }
        }
        if (!good)
            continue;
        if (read.tickets.size() >= static_cast<std::size_t>(maxTicketLines)) {
            fail(line, "more than " + std::to_string(maxTicketLines) + " tickets");
            break;
        }
        read.tickets.push_back(SortedDraw(ticket));
    }
    if (read.tickets.empty() && read.errors.empty())
        fail(std::max(line, 1), "no tickets: the file holds no line of five numbers");
    return read;
}
