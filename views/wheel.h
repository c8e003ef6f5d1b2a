#pragma once

// Wheels: sets of five-number tickets over a pool of chosen numbers that guarantee a match. A
// wheel changes no ticket's odds; it only arranges tickets, so that whenever enough of the drawn
// numbers are in the pool, one of the tickets holds some of them.
//
// Pool numbers are 1..35, ascending and distinct; combinations and holes are ascending too, and
// listed in lexicographic order.

#include "draw.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DrawHistory;

// T-if-M: whenever M of the five drawn numbers are in the pool, at least one ticket holds T of
// them. 1 <= T <= M <= 5.
struct WheelGuarantee {
    int t = 3;
    int m = 3;

    friend bool operator==(const WheelGuarantee&, const WheelGuarantee&) = default;
};

inline constexpr int smallestWheelPool = 6;
inline constexpr int largestWheelPool = 20;
// The uncovered combinations a check lists for each guarantee missed.
inline constexpr int wheelHoleLimit = 20;

// One guarantee checked over every M-number combination of the pool.
struct WheelCoverage {
    WheelGuarantee guarantee;
    std::int64_t combinations = 0; // C(pool size, M)
    std::int64_t covered = 0; // the combinations some ticket holds T numbers of
    // The first wheelHoleLimit combinations no ticket holds T numbers of.
    std::vector<std::vector<std::uint8_t>> firstUncovered;

    bool Holds() const { return covered == combinations; }
    double Share() const
    {
        return combinations == 0 ? 1.0
                                 : static_cast<double>(covered) / static_cast<double>(combinations);
    }
};

// Checks `guarantee` for `tickets` against every M-number combination of `pool` (1..35
// ascending, at least M numbers): a combination is covered when some ticket holds T of its
// numbers. Only the tickets' numbers in the pool count. Pure: it marks every T-number subset of
// a ticket, then looks each combination's T-number subsets up.
WheelCoverage CheckWheel(
    std::span<const std::uint8_t> pool, std::span<const Draw> tickets, WheelGuarantee guarantee);

// CheckWheel for every T'-if-M' with T' <= M' <= 5 and M' no larger than the pool, ordered by
// M', then T'.
std::vector<WheelCoverage> CheckEveryGuarantee(
    std::span<const std::uint8_t> pool, std::span<const Draw> tickets);

// The Schönheim bound for T = M: every wheel of `poolSize` numbers with that guarantee has at
// least ceil(v/5 ceil((v-1)/4 ... ceil((v-M+1)/(5-M+1))...)) tickets. Absent for T < M, where the
// companion knows no bound beyond one ticket.
std::optional<std::int64_t> SchonheimBound(int poolSize, WheelGuarantee guarantee);

// How long the search may look for a smaller wheel. It runs a budget of steps, fixed by
// `seconds` and counted in the work each step does, so that a seed gives the same wheel on
// every machine; the clock stops it as well should a slow machine not get through the budget in
// `seconds`. Zero seconds keeps the greedy wheel.
struct WheelSearch {
    std::uint32_t seed = 1;
    double seconds = 5;
};

struct WheelBuild {
    std::vector<Draw> tickets; // each ascending, in lexicographic order
    std::int64_t steps = 0; // local-search steps made
    bool stoppedByClock = false; // the clock ended the search before its budget
};

// As few tickets from `pool` (smallestWheelPool..largestWheelPool numbers, ascending) as the
// search finds within its budget, such that `guarantee` holds (M no larger than the pool): a
// greedy wheel first, then simulated annealing over the tickets, which takes a ticket away
// whenever the rest can be moved to cover what it alone covered. It stops early at the lower
// bound. Pure and deterministic for a seed, as WheelSearch says.
WheelBuild BuildWheel(
    std::span<const std::uint8_t> pool, WheelGuarantee guarantee, const WheelSearch& search);

// How the tickets would have done on every draw of the history.
struct WheelHistory {
    int draws = 0;
    // [k]: the draws whose best ticket shared exactly k = 0..5 numbers with them.
    std::array<int, 6> bestMatches {};
    // [k]: what as many blind tickets get on average: draws x (F(k)^n - F(k-1)^n), with n the
    // number of tickets and F(k) the chance that one random ticket shares at most k numbers with
    // a draw. The blind tickets are each picked at random on their own, so two may be the same.
    std::array<double, 6> blindMean {};
};
WheelHistory WheelAgainstHistory(const DrawHistory& history, std::span<const Draw> tickets);

// A file of tickets: one a line, five numbers 1..35 separated by anything that is not a digit.
// Blank lines and lines starting with # are passed over.
struct TicketLineError {
    int line = 0; // counted from 1
    std::string message;
};
struct TicketLines {
    std::vector<Draw> tickets; // each ascending, in the file's order
    std::vector<TicketLineError> errors; // at most `maxErrors`; none when the file is good
};
inline constexpr int maxTicketLines = 100000;
TicketLines ReadTicketLines(std::string_view text, int maxErrors = 20);

// Everything `analyze wheel` prints about a set of tickets over a pool.
struct WheelAnswer {
    std::vector<std::uint8_t> pool;
    // The guarantee asked for; for a check without one, the strongest the tickets give (the
    // largest T, then the smallest M), absent when they give none.
    std::optional<WheelGuarantee> guarantee;
    std::vector<Draw> tickets;
    WheelCoverage proof; // of `guarantee`: every M-number combination of the pool checked
    std::optional<std::int64_t> lowerBound; // SchonheimBound of the pool and the guarantee
    std::vector<WheelCoverage> also; // CheckEveryGuarantee
};

// The answer for `tickets` over `pool` (ascending, at least five numbers).
WheelAnswer AnswerWheel(std::vector<std::uint8_t> pool, std::optional<WheelGuarantee> guarantee,
    std::vector<Draw> tickets);

// The numbers the tickets hold, ascending: the pool of a check that names none.
std::vector<std::uint8_t> TicketNumbers(std::span<const Draw> tickets);
