/*
 * Replays the archive draw by draw, letting each strategy pick five numbers from the earlier draws
 * and counting how many the next draw shares with them. BacktestPicker holds the running state:
 * the counted blocks and the index at which each number was last drawn. Picks reads that state
 * without changing it, and Advance moves it on by one draw, so a draw must be scored before
 * Advance takes it in.
 */
#include "backtest.h"

#include "draw_history.h"
#include "ticket.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The five numbers whose keys come first by `before`, ties to the lower number, ascending.
template <typename Key, typename Before>
Draw FirstFive(const std::array<Key, 36>& key, Before before)
{
    // Keys are indexed by the number itself, 1 to 35, so slot 0 of the key array is never looked
    // at.
    std::array<std::uint8_t, 35> numbers {};
    std::iota(numbers.begin(), numbers.end(), std::uint8_t { 1 });
    std::partial_sort(
        numbers.begin(), numbers.begin() + 5, numbers.end(), [&](std::uint8_t a, std::uint8_t b) {
            if (key[a] != key[b])
                return before(key[a], key[b]);
            // partial_sort does not keep equal elements in order, so without this the picks among
            // tied numbers would not be settled.
            return a < b;
        });
    Draw picks;
    std::copy_n(numbers.begin(), 5, picks.numbers.begin());
    // The five stand in order of rank here, not of value, so they are sorted again as a draw.
    return SortedDraw(picks);
}

} // namespace

const char* StrategyName(Strategy strategy)
{
    switch (strategy) {
    case Strategy::frequent208:
        return "frequent208";
    case Strategy::rare208:
        return "rare208";
    case Strategy::cold:
        return "cold";
    case Strategy::hot:
        return "hot";
    case Strategy::longestAbsent:
        return "longestAbsent";
    case Strategy::repeat:
        return "repeat";
    }
    return "";
}

// Needs at least ringSize draws before `next`, since the blocks are counted over exactly the
// ringSize draws that end just before it. The last-drawn indexes go back to the start of the
// archive instead, later draws overwriting earlier ones.
BacktestPicker::BacktestPicker(std::span<const Draw> archive, int next)
    : m_archive(archive)
    , m_next(next)
    , m_blocks(CountOverdueBlocks(archive.subspan(next - ringSize).first<ringSize>()))
{
    m_lastDrawn.fill(-1);
    for (int index = 0; index < next; ++index) {
        for (const std::uint8_t number : archive[index].numbers)
            m_lastDrawn[number] = index;
    }
}

StrategyPicks BacktestPicker::Picks() const
{
    // Blocks 1 to 5 are added up unweighted here, while cold and hot rank by the weighted
    // frequency of the same blocks.
    std::array<int, 36> count208 {};
    for (int block = 1; block <= 5; ++block) {
        for (int number = 1; number <= 35; ++number)
            count208[number] += m_blocks[block][number];
    }
    const std::array<std::int32_t, 36> weighted = WholeWeightedFrequency(m_blocks);
    StrategyPicks picks;
    const auto more = [](auto a, auto b) { return a > b; };
    const auto less = [](auto a, auto b) { return a < b; };
    picks[static_cast<int>(Strategy::frequent208)] = FirstFive(count208, more);
    picks[static_cast<int>(Strategy::rare208)] = FirstFive(count208, less);
    // The highest 'OVERDUE' score is the lowest weighted frequency.
    picks[static_cast<int>(Strategy::cold)] = FirstFive(weighted, less);
    picks[static_cast<int>(Strategy::hot)] = FirstFive(weighted, more);
    // The earliest last drawing is the longest absence; never drawn (-1) is longer still.
    picks[static_cast<int>(Strategy::longestAbsent)] = FirstFive(m_lastDrawn, less);
    picks[static_cast<int>(Strategy::repeat)] = m_archive[m_next - 1];
    return picks;
}

void BacktestPicker::Advance()
{
    // The span of ringSize + 1 draws runs from the oldest one counted up to draw m_next, which is
    // coming in. That draw must exist, and m_next is raised last because both updates index by it.
    AdvanceOverdueBlocks(m_blocks, m_archive.subspan(m_next - ringSize).first<ringSize + 1>());
    for (const std::uint8_t number : m_archive[m_next].numbers)
        m_lastDrawn[number] = m_next;
    ++m_next;
}

BacktestResult AnalyzeBacktest(const DrawHistory& history)
{
    BacktestResult result;
    const std::vector<Draw>& archive = history.Archive();
    const int total = static_cast<int>(archive.size());
    for (int strategy = 0; strategy < strategyCount; ++strategy)
        result.strategies[strategy].strategy = static_cast<Strategy>(strategy);
    if (total > ringSize) {
        BacktestPicker picker(archive, ringSize);
        // The first ringSize draws serve as history only. With ringSize + 3 draws, three are
        // scored and the picker advances twice.
        for (int index = ringSize; index < total; ++index) {
            const StrategyPicks picks = picker.Picks();
            for (int strategy = 0; strategy < strategyCount; ++strategy)
                ++result.strategies[strategy]
                      .matchCounts[SharedNumbers(picks[strategy], archive[index])];
            if (index + 1 < total)
                picker.Advance();
        }
    }
    result.draws = std::max(total - ringSize, 0);
    for (StrategyResult& strategy : result.strategies) {
        strategy.draws = result.draws;
        // Match counts of 4, 3, 2, 1, 0, 0 over ten draws give 0 + 3 + 4 + 3 = 10 matches, a mean
        // of 1.
        for (int k = 0; k <= 5; ++k)
            strategy.totalMatches += k * strategy.matchCounts[k];
        // With no draw scored, the mean and the z-score stay unset rather than dividing by zero,
        // and the table shows them as empty cells.
        if (strategy.draws > 0) {
            strategy.meanMatches = static_cast<double>(strategy.totalMatches) / strategy.draws;
            strategy.zScore = (strategy.totalMatches - strategy.draws * chanceMeanMatches)
                / std::sqrt(strategy.draws * chanceMatchVariance);
        }
    }
    return result;
}
