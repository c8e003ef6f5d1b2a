#pragma once

// Wheels: sets of five-number tickets over a pool of chosen numbers that guarantee a match. A
// wheel changes no ticket's odds; it only arranges tickets, so that whenever enough of the drawn
// numbers are in the pool, one of the tickets holds some of them.
//
// Pool numbers are 1..35, ascending and distinct; combinations and holes are ascending too, and
// listed in lexicographic order.

#include "draw.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// T-if-M: whenever M of the five drawn numbers are in the pool, at least one ticket holds T of
// them. 1 <= T <= M <= 5.
struct WheelGuarantee {
    int t = 3;
    int m = 3;

    friend bool operator==(const WheelGuarantee&, const WheelGuarantee&) = default;
};

inline constexpr int smallestWheelPool = 6;
inline constexpr int largestWheelPool = 35;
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
// least ceil(v/5 ceil((v-1)/4 ... ceil((v-M+1)/(5-M+1))...)) tickets. Absent for T < M.
std::optional<std::int64_t> SchonheimBound(int poolSize, WheelGuarantee guarantee);

// The largest of the lower bounds the companion proves for T-if-M over `poolSize` numbers, and
// which one it is:
// - "Schönheim" (T = M only), above;
// - "counting": a ticket covers at most sum over j >= T of C(5, j) C(v - 5, M - j) of the
//   C(v, M) combinations;
// - "numbers held": the tickets together hold at least v - (M - T) numbers, or the M - T + 1
//   numbers they miss and T - 1 others make a combination no ticket holds T of.
// Ties go to the bound listed first.
struct WheelLowerBound {
    std::int64_t size = 1;
    const char* source = "counting";
};
WheelLowerBound LowerBound(int poolSize, WheelGuarantee guarantee);

// An exact chance: `ways` out of `of` equally likely draws.
struct ExactChance {
    std::int64_t ways = 0;
    std::int64_t of = 1;

    double Value() const { return static_cast<double>(ways) / static_cast<double>(of); }
};

// The chance that a draw of five from 1..35 puts at least M of its numbers in a pool of
// `poolSize` numbers: the hypergeometric tail sum over k >= M of C(v, k) C(35 - v, 5 - k) / C(35,
// 5).
ExactChance ConditionChance(int poolSize, int m);

// The chance that a draw shares T or more numbers with at least one of `tickets`, counted over
// every draw of the game: a draw does when one of its T-number subsets is held by a ticket.
ExactChance HitChance(std::span<const Draw> tickets, int t);
