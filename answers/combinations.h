#pragma once

// Combinations of the places of a pool, which the check and the search of wheels both walk.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// C(n, k) for n <= 35 and k <= 5: all that pools of up to 35 numbers and tickets of five need.
inline constexpr std::array<std::array<std::int64_t, 6>, 36> binomial = [] {
    std::array<std::array<std::int64_t, 6>, 36> table {};
    for (int n = 0; n < 36; ++n) {
        table[n][0] = 1;
        for (int k = 1; k < 6 && k <= n; ++k)
            table[n][k] = table[n - 1][k - 1] + (k <= n - 1 ? table[n - 1][k] : 0);
    }
    return table;
}();

// The next k-number combination of 0..n-1 after `places` (ascending) in lexicographic order;
// false after the last.
inline bool NextCombination(std::span<int> places, int n)
{
    const int k = static_cast<int>(places.size());
    int moved = k - 1;
    while (moved >= 0 && places[moved] == n - k + moved)
        --moved;
    if (moved < 0)
        return false;
    ++places[moved];
    for (int next = moved + 1; next < k; ++next)
        places[next] = places[next - 1] + 1;
    return true;
}

// Every k-number combination of 0..n-1, in lexicographic order.
inline std::vector<std::array<int, 5>> Combinations(int n, int k)
{
    std::vector<std::array<int, 5>> all;
    if (k > n)
        return all;
    std::array<int, 5> places {};
    for (int place = 0; place < k; ++place)
        places[place] = place;
    do
        all.push_back(places);
    while (NextCombination(std::span(places.data(), static_cast<std::size_t>(k)), n));
    return all;
}

// The place of a k-number combination of 0..n-1 among all of them in colexicographic order:
// the sum of C(place_i, i + 1).
inline std::int64_t ColexRank(const std::array<int, 5>& places, int k)
{
    std::int64_t rank = 0;
    for (int i = 0; i < k; ++i)
        rank += binomial[places[i]][i + 1];
    return rank;
}
