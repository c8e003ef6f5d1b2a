#include "wheel_search.h"

#include "combinations.h"
#include "wheel_cover.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <queue>
#include <random>
#include <utility>

namespace {

// The search's work per second of --seconds, in the units Annealing counts (a combination
// looked up or a ticket compared). Measured on one core of an ordinary desktop and set low
// enough that the budget ends before the clock does there.
constexpr double workPerSecond = 3e8;

// Which tickets cover which M-number combinations of a pool of v <= 35 numbers, counted
// combination by combination as tickets come and go. Tickets and combinations are bit masks
// over the pool's places; a combination's index is its colexicographic rank, so that the
// counts take C(v, M) places, not 2^v.
class CoverCounts {
public:
    CoverCounts(int v, WheelGuarantee guarantee)
        : m_v(v)
        , m_t(guarantee.t)
        , m_m(guarantee.m)
    {
        // Combinations() is lexicographic; the masks are stored by colexicographic rank.
        m_masks.resize(static_cast<std::size_t>(binomial[v][m_m]));
        for (const std::array<int, 5>& places : Combinations(v, m_m)) {
            std::uint64_t mask = 0;
            for (int i = 0; i < m_m; ++i)
                mask |= std::uint64_t { 1 } << places[i];
            m_masks[static_cast<std::size_t>(ColexRank(places, m_m))] = mask;
        }
        m_counts.assign(m_masks.size(), 0);
        m_position.assign(m_masks.size(), -1);
        for (int index = 0; index < static_cast<int>(m_masks.size()); ++index)
            MarkUncovered(index);
        // A ticket covers a combination when it holds j >= T of its numbers and the other
        // M - j come from the v - 5 numbers outside it.
        for (int j = m_t; j <= std::min(5, m_m); ++j) {
            if (m_m - j > v - 5)
                continue;
            Split split;
            for (std::uint32_t pattern = 0; pattern < 32; ++pattern) {
                if (std::popcount(pattern) == j)
                    split.inside.push_back(pattern);
            }
            split.outside = Combinations(v - 5, m_m - j);
            split.outsideCount = m_m - j;
            m_splits.push_back(std::move(split));
        }
    }

    int CoveredPerTicket() const
    {
        std::size_t count = 0;
        for (const Split& split : m_splits)
            count += split.inside.size() * split.outside.size();
        return static_cast<int>(count);
    }

    bool Covers(std::uint64_t ticket, int index) const
    {
        return std::popcount(ticket & m_masks[index]) >= m_t;
    }

    // Calls visit(index) for every combination `ticket` covers.
    template <typename Visit> void ForEachCovered(std::uint64_t ticket, Visit&& visit) const
    {
        std::array<std::uint64_t, 32> inside {};
        std::array<std::uint64_t, 5> numbers {};
        int count = 0;
        for (std::uint64_t rest = ticket; rest != 0; rest &= rest - 1)
            numbers[count++] = rest & (~rest + 1);
        for (std::uint32_t pattern = 1; pattern < 32; ++pattern)
            inside[pattern] = inside[pattern & (pattern - 1)] | numbers[std::countr_zero(pattern)];
        std::array<std::uint64_t, 30> outside {};
        count = 0;
        const std::uint64_t all = (std::uint64_t { 1 } << m_v) - 1;
        for (std::uint64_t rest = all & ~ticket; rest != 0; rest &= rest - 1)
            outside[count++] = rest & (~rest + 1);
        for (const Split& split : m_splits) {
            for (const std::array<int, 5>& chosen : split.outside) {
                std::uint64_t others = 0;
                for (int i = 0; i < split.outsideCount; ++i)
                    others |= outside[chosen[i]];
                for (const std::uint32_t pattern : split.inside)
                    visit(RankOf(inside[pattern] | others));
            }
        }
    }

    void Add(std::uint64_t ticket)
    {
        ForEachCovered(ticket, [this](int index) {
            if (m_counts[index]++ == 0)
                MarkCovered(index);
        });
    }

    void Remove(std::uint64_t ticket)
    {
        ForEachCovered(ticket, [this](int index) {
            if (--m_counts[index] == 0)
                MarkUncovered(index);
        });
    }

    int Count(int index) const { return m_counts[index]; }
    std::uint64_t Mask(int index) const { return m_masks[index]; }
    const std::vector<int>& Uncovered() const { return m_uncovered; }
    int CombinationCount() const { return static_cast<int>(m_masks.size()); }

private:
    struct Split {
        std::vector<std::uint32_t> inside; // j-number patterns over the ticket's five places
        std::vector<std::array<int, 5>> outside; // places among the numbers outside it
        int outsideCount = 0;
    };

    // The colexicographic rank of an M-number combination: the sum of C(place_i, i + 1).
    static int RankOf(std::uint64_t mask)
    {
        std::int64_t rank = 0;
        int i = 1;
        for (std::uint64_t rest = mask; rest != 0; rest &= rest - 1)
            rank += binomial[std::countr_zero(rest)][i++];
        return static_cast<int>(rank);
    }

    void MarkUncovered(int index)
    {
        m_position[index] = static_cast<int>(m_uncovered.size());
        m_uncovered.push_back(index);
    }

    void MarkCovered(int index)
    {
        const int last = m_uncovered.back();
        m_uncovered[m_position[index]] = last;
        m_position[last] = m_position[index];
        m_uncovered.pop_back();
        m_position[index] = -1;
    }

    int m_v;
    int m_t;
    int m_m;
    std::vector<std::uint64_t> m_masks; // by colexicographic rank
    std::vector<int> m_counts; // the tickets covering each combination
    std::vector<int> m_uncovered; // the combinations no ticket covers, in no order
    std::vector<int> m_position; // each one's place in m_uncovered, or -1
    std::vector<Split> m_splits;
};

// Every five-number ticket of the pool's v places, as masks in colexicographic order.
std::vector<std::uint64_t> AllTickets(int v)
{
    std::vector<std::uint64_t> tickets;
    for (const std::array<int, 5>& places : Combinations(v, 5)) {
        std::uint64_t mask = 0;
        for (const int place : places)
            mask |= std::uint64_t { 1 } << place;
        tickets.push_back(mask);
    }
    return tickets;
}

// The ticket covering the most combinations still uncovered, again and again. A ticket's gain
// only falls as others are taken, so it is recounted only when it reaches the top (lazy
// greedy); ties go to the first ticket in colexicographic order.
std::vector<std::uint64_t> GreedyWheel(CoverCounts& counts, int v)
{
    const std::vector<std::uint64_t> candidates = AllTickets(v);
    std::priority_queue<std::pair<int, int>> gains; // (gain, -candidate)
    const int fresh = counts.CoveredPerTicket();
    for (int candidate = 0; candidate < static_cast<int>(candidates.size()); ++candidate)
        gains.emplace(fresh, -candidate);
    std::vector<std::uint64_t> wheel;
    while (!counts.Uncovered().empty() && !gains.empty()) {
        const int candidate = -gains.top().second;
        gains.pop();
        int gain = 0;
        counts.ForEachCovered(
            candidates[candidate], [&](int index) { gain += counts.Count(index) == 0 ? 1 : 0; });
        if (gain == 0)
            continue;
        if (!gains.empty() && gain < gains.top().first) {
            gains.emplace(gain, -candidate);
            continue;
        }
        counts.Add(candidates[candidate]);
        wheel.push_back(candidates[candidate]);
    }
    return wheel;
}

// Above this much work (every ticket of the pool counted once) the lazy greedy is too slow: at
// 2-if-5 over 35 numbers one count is 45101 look-ups for each of 324632 tickets.
constexpr double greedyWorkLimit = 2e8;

// The greedy wheel of a large pool: again and again, for a random combination still uncovered,
// the best of a few random tickets that cover it. Deterministic for a seed.
std::vector<std::uint64_t> SampledGreedyWheel(CoverCounts& counts, int v, int t, std::uint32_t seed)
{
    constexpr int candidatesPerTicket = 48;
    std::mt19937 random(seed);
    const auto below = [&](std::size_t n) {
        return static_cast<std::uint32_t>((std::uint64_t { random() } * n) >> 32);
    };
    std::vector<std::uint64_t> wheel;
    while (!counts.Uncovered().empty()) {
        const std::vector<int>& uncovered = counts.Uncovered();
        const std::uint64_t wanted = counts.Mask(uncovered[below(uncovered.size())]);
        std::array<int, 5> wantedPlaces {};
        int wantedCount = 0;
        for (std::uint64_t rest = wanted; rest != 0; rest &= rest - 1)
            wantedPlaces[wantedCount++] = std::countr_zero(rest);
        std::uint64_t best = 0;
        int bestGain = -1;
        for (int candidate = 0; candidate < candidatesPerTicket; ++candidate) {
            std::uint64_t ticket = 0;
            // T numbers of the combination, then any numbers of the pool up to five.
            while (std::popcount(ticket) < t)
                ticket |= std::uint64_t { 1 } << wantedPlaces[below(wantedCount)];
            while (std::popcount(ticket) < 5)
                ticket |= std::uint64_t { 1 } << below(static_cast<std::size_t>(v));
            int gain = 0;
            counts.ForEachCovered(
                ticket, [&](int index) { gain += counts.Count(index) == 0 ? 1 : 0; });
            if (gain > bestGain) {
                bestGain = gain;
                best = ticket;
            }
        }
        counts.Add(best);
        wheel.push_back(best);
    }
    return wheel;
}

// Simulated annealing over a wheel of a fixed number of tickets, after the covering designs
// searches of Nurmela and Östergård: pick an uncovered combination, take one of the tickets
// nearest to covering it, and swap the fewest numbers that make it cover it; a move that leaves
// more combinations uncovered is taken with the chance e^(-rise / temperature).
class Annealing {
public:
    Annealing(CoverCounts& counts, std::vector<std::uint64_t> tickets, int t, std::uint32_t seed)
        : m_counts(counts)
        , m_tickets(std::move(tickets))
        , m_t(t)
        , m_random(seed)
    { }

    const std::vector<std::uint64_t>& Tickets() const { return m_tickets; }
    std::int64_t Steps() const { return m_steps; }

    // Takes away the ticket that leaves the fewest combinations uncovered.
    void DropOne()
    {
        std::size_t best = 0;
        int fewest = -1;
        for (std::size_t ticket = 0; ticket < m_tickets.size(); ++ticket) {
            int alone = 0;
            m_counts.ForEachCovered(
                m_tickets[ticket], [&](int index) { alone += m_counts.Count(index) == 1 ? 1 : 0; });
            if (fewest < 0 || alone < fewest) {
                fewest = alone;
                best = ticket;
            }
            m_work += m_counts.CoveredPerTicket();
        }
        m_counts.Remove(m_tickets[best]);
        m_tickets.erase(m_tickets.begin() + static_cast<std::ptrdiff_t>(best));
    }

    // Anneals until nothing is left uncovered (true) or `keepGoing(work)` says stop (false).
    template <typename KeepGoing> bool CoverAll(KeepGoing&& keepGoing)
    {
        constexpr double startTemperature = 0.45;
        constexpr double endTemperature = 0.1;
        // One cooling from the start to the end temperature takes this many steps, then it
        // starts again from the wheel as it stands. The temperatures and the length were tuned
        // on the 3-if-3 wheels of 11 to 16 numbers: hotter or shorter coolings end larger.
        const double coolingSteps = 2000.0 + 1000.0 * m_counts.CombinationCount();
        const double cooling = std::pow(endTemperature / startTemperature, 1.0 / coolingSteps);
        double temperature = startTemperature;
        while (!m_counts.Uncovered().empty()) {
            if (!keepGoing(m_work))
                return false;
            Step(temperature);
            temperature *= cooling;
            if (temperature < endTemperature)
                temperature = startTemperature;
        }
        return true;
    }

private:
    // A whole number below `n`, the same on every platform (unlike the standard distributions).
    std::uint32_t Below(std::size_t n)
    {
        return static_cast<std::uint32_t>((std::uint64_t { m_random() } * n) >> 32);
    }

    // A random one of the set bits of `mask`.
    std::uint64_t AnyBit(std::uint64_t mask)
    {
        for (std::uint32_t skip = Below(static_cast<std::size_t>(std::popcount(mask))); skip > 0;
             --skip)
            mask &= mask - 1;
        return mask & (~mask + 1);
    }

    void Step(double temperature)
    {
        ++m_steps;
        const std::vector<int>& uncovered = m_counts.Uncovered();
        const int target = uncovered[Below(uncovered.size())];
        const std::uint64_t wanted = m_counts.Mask(target);
        int nearest = -1;
        m_nearest.clear();
        for (std::size_t ticket = 0; ticket < m_tickets.size(); ++ticket) {
            const int shared = std::popcount(m_tickets[ticket] & wanted);
            if (shared > nearest) {
                nearest = shared;
                m_nearest.clear();
            }
            if (shared == nearest)
                m_nearest.push_back(static_cast<int>(ticket));
        }
        // The draws of random numbers and the rest of a step count as much as 50 look-ups.
        m_work += 50 + static_cast<std::int64_t>(m_tickets.size());
        const int chosen = m_nearest[Below(m_nearest.size())];
        const std::uint64_t old = m_tickets[chosen];
        std::uint64_t moved = old;
        for (int swap = nearest; swap < m_t; ++swap) {
            moved |= AnyBit(wanted & ~moved);
            moved &= ~AnyBit(moved & ~wanted);
        }

        // The rise in uncovered combinations, counted before anything changes.
        int rise = 0;
        m_counts.ForEachCovered(old, [&](int index) {
            rise += m_counts.Count(index) == 1 && !m_counts.Covers(moved, index) ? 1 : 0;
        });
        m_counts.ForEachCovered(
            moved, [&](int index) { rise -= m_counts.Count(index) == 0 ? 1 : 0; });
        m_work += 2 * m_counts.CoveredPerTicket();
        if (rise > 0) {
            const double chance = std::exp(-rise / temperature);
            if (static_cast<double>(m_random()) >= chance * 4294967296.0)
                return;
        }
        m_counts.Remove(old);
        m_counts.Add(moved);
        m_tickets[chosen] = moved;
        m_work += 2 * m_counts.CoveredPerTicket();
    }

    CoverCounts& m_counts;
    std::vector<std::uint64_t> m_tickets;
    int m_t;
    std::mt19937 m_random;
    std::int64_t m_steps = 0;
    std::int64_t m_work = 0;
    std::vector<int> m_nearest;
};

Draw TicketOf(std::uint64_t mask, std::span<const std::uint8_t> pool)
{
    Draw ticket;
    int place = 0;
    for (std::uint64_t rest = mask; rest != 0; rest &= rest - 1)
        ticket.numbers[place++] = pool[std::countr_zero(rest)];
    return ticket;
}

} // namespace

WheelBuild BuildWheel(
    std::span<const std::uint8_t> pool, WheelGuarantee guarantee, const WheelSearch& search)
{
    const auto start = std::chrono::steady_clock::now();
    const int v = static_cast<int>(pool.size());
    CoverCounts counts(v, guarantee);
    std::vector<std::uint64_t> best
        = static_cast<double>(binomial[v][5]) * counts.CoveredPerTicket() > greedyWorkLimit
        ? SampledGreedyWheel(counts, v, guarantee.t, search.seed)
        : GreedyWheel(counts, v);
    const std::int64_t lowest = LowerBound(v, guarantee).size;
    const double budget = std::max(0.0, search.seconds) * workPerSecond;

    WheelBuild build;
    Annealing annealing(counts, best, guarantee.t, search.seed);
    const auto keepGoing = [&](std::int64_t work) {
        if (static_cast<double>(work) >= budget)
            return false;
        if (search.stop && search.stop->load(std::memory_order_relaxed)) {
            build.stoppedByCaller = true;
            return false;
        }
        // The clock is read now and then only: it is the slow part of a step.
        if (annealing.Steps() % 256 == 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            if (search.progress) {
                const double done = std::max(static_cast<double>(work) / budget,
                    spent.count() / std::max(search.seconds, 1e-9));
                search.progress->store(
                    static_cast<int>(std::min(done, 1.0) * 1000), std::memory_order_relaxed);
            }
            if (spent.count() >= search.seconds) {
                build.stoppedByClock = true;
                return false;
            }
        }
        return true;
    };
    while (static_cast<std::int64_t>(best.size()) > lowest && keepGoing(0)) {
        annealing.DropOne();
        if (!annealing.CoverAll(keepGoing))
            break;
        best = annealing.Tickets();
    }
    build.steps = annealing.Steps();
    if (search.progress)
        search.progress->store(1000, std::memory_order_relaxed);
    for (const std::uint64_t mask : best)
        build.tickets.push_back(TicketOf(mask, pool));
    std::sort(build.tickets.begin(), build.tickets.end(),
        [](const Draw& a, const Draw& b) { return a.numbers < b.numbers; });
    return build;
}
