#pragma once

#include <array>
#include <cstdint>
#include <vector>

class DrawHistory;

// A fair draw of five from 35 holds a given pair with the chance C(33,3)/C(35,5) = 2/119 and a
// given triplet with C(32,2)/C(35,5) = 2/1309.
inline constexpr double pairChance = 2.0 / 119;
inline constexpr double tripletChance = 2.0 / 1309;
inline constexpr int pairCount = 595; // C(35,2)
inline constexpr int tripletCount = 6545; // C(35,3)

// One pair or triplet of numbers and how often the span drew it together.
struct PairsCombination {
    std::array<std::uint8_t, 3> numbers {}; // ascending; for a pair the third is 0
    int count = 0; // the span's draws that hold every one of the numbers
    double expected = 0; // what a fair game gives on average: D x the chance
    // The chance of a count at least this high in a fair game: the upper tail of the binomial
    // distribution with D trials and that chance. 1 for a count of 0.
    double pValue = 1;
    // pValue corrected for having looked at every combination (Bonferroni): min(1, 595 x
    // pValue) for pairs, min(1, 6545 x pValue) for triplets.
    double pValueAll = 1;
};

struct PairsResult {
    int drawsToTest = 1; // the span's row 1..6 of the span table, 6 for every draw
    int draws = 0; // D, the draws of the span
    int size = 2; // 2 for pairs, 3 for triplets
    // Every pair (595) or triplet (6545), the highest count first, equal counts in the order
    // of their numbers.
    std::vector<PairsCombination> combinations;
};

// P(X >= count) for X binomial with `trials` trials (0 and up) and the chance `chance` (0 < chance
// < 1): 1 for a count of 0 or below, 0 above `trials`. Each term is computed from its deviance
// (Loader's saddle-point form), not from a ratio of factorials, so that a tail far out keeps its
// relative precision until it falls below the smallest double.
double BinomialUpperTail(int count, int trials, double chance);

// How often every pair (size 2) or triplet (size 3) of numbers was drawn together in the span
// `drawsToTest` (1..5 the last 208 .. 13 draws, 6 every draw), beside what chance gives. Pure.
PairsResult AnalyzePairs(const DrawHistory& history, int drawsToTest, int size);
