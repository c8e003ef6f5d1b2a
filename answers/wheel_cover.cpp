#include "wheel_cover.h"

#include "combinations.h"

#include <algorithm>

WheelCoverage CheckWheel(
    std::span<const std::uint8_t> pool, std::span<const Draw> tickets, WheelGuarantee guarantee)
{
    const int v = static_cast<int>(pool.size());
    const int t = guarantee.t;
    const int m = guarantee.m;
    WheelCoverage coverage;
    coverage.guarantee = guarantee;
    if (t < 1 || t > m || m > 5 || m > v || v > highestNumber)
        return coverage;
    coverage.combinations = binomial[v][m];

    std::array<int, 36> placeOf {};
    placeOf.fill(-1);
    for (int place = 0; place < v; ++place)
        placeOf[pool[place]] = place;
    // Every T-number subset of the pool that some ticket holds.
    std::vector<std::uint8_t> held(static_cast<std::size_t>(binomial[v][t]), 0);
    for (const Draw& ticket : tickets) {
        std::array<int, 5> places {};
        int inPool = 0;
        for (const std::uint8_t number : ticket.numbers) {
            if (number <= highestNumber && placeOf[number] >= 0)
                places[inPool++] = placeOf[number];
        }
        std::sort(places.begin(), places.begin() + inPool);
        for (const std::array<int, 5>& chosen : Combinations(inPool, t)) {
            std::array<int, 5> subset {};
            for (int i = 0; i < t; ++i)
                subset[i] = places[chosen[i]];
            held[static_cast<std::size_t>(ColexRank(subset, t))] = 1;
        }
    }

    const std::vector<std::array<int, 5>> subsetsOfM = Combinations(m, t);
    std::array<int, 5> combination {};
    for (int place = 0; place < m; ++place)
        combination[place] = place;
    do {
        bool covered = false;
        for (const std::array<int, 5>& chosen : subsetsOfM) {
            std::array<int, 5> subset {};
            for (int i = 0; i < t; ++i)
                subset[i] = combination[chosen[i]];
            if (held[static_cast<std::size_t>(ColexRank(subset, t))]) {
                covered = true;
                break;
            }
        }
        if (covered) {
            ++coverage.covered;
        } else if (coverage.firstUncovered.size() < static_cast<std::size_t>(wheelHoleLimit)) {
            std::vector<std::uint8_t> hole;
            for (int i = 0; i < m; ++i)
                hole.push_back(pool[combination[i]]);
            coverage.firstUncovered.push_back(std::move(hole));
        }
    } while (NextCombination(std::span(combination.data(), static_cast<std::size_t>(m)), v));
    return coverage;
}

std::vector<WheelCoverage> CheckEveryGuarantee(
    std::span<const std::uint8_t> pool, std::span<const Draw> tickets)
{
    std::vector<WheelCoverage> all;
    const int largest = std::min(5, static_cast<int>(pool.size()));
    for (int m = 1; m <= largest; ++m) {
        for (int t = 1; t <= m; ++t)
            all.push_back(CheckWheel(pool, tickets, { t, m }));
    }
    return all;
}

std::optional<std::int64_t> SchonheimBound(int poolSize, WheelGuarantee guarantee)
{
    if (guarantee.t != guarantee.m || guarantee.m < 1 || guarantee.m > 5 || poolSize < 5
        || poolSize > highestNumber)
        return std::nullopt;
    // From the inside out: ceil((v - i) / (5 - i) x the bound one level in), i = M - 1 .. 0.
    std::int64_t bound = 1;
    for (int i = guarantee.m - 1; i >= 0; --i)
        bound = ((poolSize - i) * bound + (5 - i) - 1) / (5 - i);
    return bound;
}

WheelLowerBound LowerBound(int poolSize, WheelGuarantee guarantee)
{
    const int v = poolSize;
    const int t = guarantee.t;
    const int m = guarantee.m;
    WheelLowerBound best;
    if (t < 1 || t > m || m > 5 || v < 5 || v > highestNumber)
        return best;
    if (const std::optional<std::int64_t> schonheim = SchonheimBound(v, guarantee)) {
        best = { *schonheim, "Sch\u00f6nheim" };
    }
    std::int64_t perTicket = 0;
    for (int j = t; j <= m; ++j) {
        if (m - j <= v - 5)
            perTicket += binomial[5][j] * binomial[v - 5][m - j];
    }
    const std::int64_t counting = (binomial[v][m] + perTicket - 1) / perTicket;
    if (counting > best.size)
        best = { counting, "counting" };
    const std::int64_t held = (v - (m - t) + 4) / 5;
    if (held > best.size)
        best = { held, "numbers held" };
    return best;
}

ExactChance ConditionChance(int poolSize, int m)
{
    ExactChance chance { 0, binomial[highestNumber][5] };
    if (poolSize < 0 || poolSize > highestNumber || m < 0 || m > 5)
        return chance;
    for (int k = m; k <= 5; ++k) {
        if (k <= poolSize && 5 - k <= highestNumber - poolSize)
            chance.ways += binomial[poolSize][k] * binomial[highestNumber - poolSize][5 - k];
    }
    return chance;
}

ExactChance HitChance(std::span<const Draw> tickets, int t)
{
    std::vector<std::uint8_t> every;
    for (int number = lowestNumber; number <= highestNumber; ++number)
        every.push_back(static_cast<std::uint8_t>(number));
    const WheelCoverage coverage = CheckWheel(every, tickets, { t, 5 });
    return { coverage.covered, binomial[highestNumber][5] };
}
