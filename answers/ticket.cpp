#include "ticket.h"

#include "draw_calendar.h"
#include "draw_history.h"

#include <bit>

namespace {

std::uint64_t NumberMask(const Draw& draw)
{
    std::uint64_t mask = 0;
    for (const std::uint8_t number : draw.numbers)
        mask |= std::uint64_t { 1 } << number;
    return mask;
}

} // namespace

int SharedNumbers(const Draw& a, const Draw& b)
{
    return std::popcount(NumberMask(a) & NumberMask(b));
}

TicketResult AnalyzeTicket(const DrawHistory& history, const Draw& ticket)
{
    TicketResult result;
    result.numbers = SortedDraw(ticket);
    result.totalDraws = history.totalDraws();
    const std::vector<Draw>& archive = history.Archive();
    for (std::size_t index = 0; index < archive.size(); ++index) {
        const int matches = SharedNumbers(result.numbers, archive[index]);
        ++result.matchCounts[matches];
        if (matches >= 3)
            result.draws3OrMore.push_back(
                { static_cast<int>(index), matches, history.DrawNumber(static_cast<int>(index)),
                    IsoDrawDate(history.ScheduleIndex(static_cast<int>(index))) });
    }
    for (int k = 0; k <= 5; ++k)
        result.expectedCounts[k]
            = static_cast<double>(result.totalDraws) * matchWays[k] / possibleDraws;
    return result;
}
