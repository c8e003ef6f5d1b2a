#pragma once

#include "draw.h"
#include "overdue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class DrawHistory;

// The strategies a player might follow, each picking five numbers from the draws before the one
// it is tested on. Ties always go to the lower number.
enum class Strategy {
    frequent208, // the five drawn most often in the 208 draws before
    rare208, // the five drawn least often in those 208 draws
    cold, // the five the 'OVERDUE' chart rates coldest (the lowest weighted frequency)
    hot, // the five it rates hottest (the highest weighted frequency)
    longestAbsent, // the five with the most draws since they were last drawn; never drawn first
    repeat, // the five numbers of the draw before
};
inline constexpr int strategyCount = 6;

// The strategy's name as the answers print it, "frequent208" .. "repeat".
const char* StrategyName(Strategy strategy);

// The five picks of every strategy, each ascending, indexed by Strategy.
using StrategyPicks = std::array<Draw, strategyCount>;

// The picks for one draw after another. Starts with the picks for archive draw `next` (208 up to
// the number of draws in `archive`), made from the draws before it only, and moves on one draw
// at a time, counting only what changes.
class BacktestPicker {
public:
    BacktestPicker(std::span<const Draw> archive, int next);

    StrategyPicks Picks() const;
    // Takes draw `next` in: afterwards the picks are for the draw after it. `next` must be a
    // draw of the archive.
    void Advance();

private:
    std::span<const Draw> m_archive;
    int m_next;
    OverdueBlockCounts m_blocks; // of the 208 draws before `next`
    std::array<int, 36> m_lastDrawn {}; // archive index of each number's last drawing, or -1
};

struct StrategyResult {
    Strategy strategy = Strategy::frequent208;
    int draws = 0; // the draws the strategy was tested on
    int totalMatches = 0; // numbers its picks shared with those draws, added up
    std::optional<double> meanMatches; // totalMatches / draws; absent when draws is 0
    std::array<int, 6> matchCounts {}; // [k]: the draws whose picks shared exactly k numbers
    // (totalMatches - draws x 25/35) / sqrt(draws x 22500/41650): how far above chance, in
    // standard deviations of a fair game; absent when draws is 0.
    std::optional<double> zScore;
};

// A fair draw shares 25/35 numbers with any five picks on average, with the variance
// 22500/41650 (the hypergeometric distribution of five from 35 with five marked).
inline constexpr double chanceMeanMatches = 25.0 / 35;
inline constexpr double chanceMatchVariance = 22500.0 / 41650;

struct BacktestResult {
    double chanceMean = chanceMeanMatches;
    int draws = 0; // the draws tested: every draw from the 209th on
    std::array<StrategyResult, strategyCount> strategies {}; // in the order of Strategy
};

// Every strategy tested on every draw from the 209th to the newest, each picking from the draws
// before the one it is tested on. A history of 208 draws tests nothing. Pure.
BacktestResult AnalyzeBacktest(const DrawHistory& history);
