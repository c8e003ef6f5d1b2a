#include "results_money_internal.h"

#include "results_tokens_internal.h"

#include "draw.h"
#include "text_fields.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace rows {

namespace {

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

} // namespace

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

} // namespace rows
