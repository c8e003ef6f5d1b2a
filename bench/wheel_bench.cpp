// Wheels: for 3-if-3 over pools of 11 to 16 numbers, the tickets the search finds in its default
// five seconds against the best sizes known (the La Jolla Covering Repository's C(v,5,3), as
// quoted in the README), and the proof of the largest wheels.
#include "bench_support.h"

#include "wheel.h"
#include "wheel_search.h"

#include <numeric>

namespace {

struct KnownCovering {
    int pool;
    int bestKnown;
    int allowed; // best known for 11 and 12; within 10 % of it for 13 to 16
};
constexpr KnownCovering coverings[] = {
    { 11, 20, 20 },
    { 12, 29, 29 },
    { 13, 34, 37 },
    { 14, 43, 47 },
    { 15, 55, 60 },
    { 16, 65, 71 },
};

std::vector<std::uint8_t> FirstNumbers(int count)
{
    std::vector<std::uint8_t> pool(static_cast<std::size_t>(count));
    std::iota(pool.begin(), pool.end(), std::uint8_t { 1 });
    return pool;
}

// The time of the search is its default --seconds, counted in its steps.
constexpr Target buildTarget { .maxMilliseconds = 5000 };
constexpr Target proofTarget { .maxMilliseconds = 100 };

} // namespace

void RegisterWheelBenchmarks()
{
    for (const KnownCovering& known : coverings) {
        Register("Wheel/Build3If3/" + std::to_string(known.pool), Figure::Tickets,
            { .maxMilliseconds = buildTarget.maxMilliseconds,
                .maxCount = static_cast<double>(known.allowed) },
            [known](benchmark::State& state) {
                WheelBuild build;
                for (auto _ : state)
                    build = BuildWheel(FirstNumbers(known.pool), { 3, 3 }, {});
                state.counters["tickets"] = static_cast<double>(build.tickets.size());
                state.counters["bestKnown"] = known.bestKnown;
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    // The largest proofs: every 5-number combination of a pool of 20 against a wheel with
    // 3-if-5 and against all 15504 tickets of 5-if-5.
    for (const WheelGuarantee guarantee : { WheelGuarantee { 3, 5 }, WheelGuarantee { 5, 5 } }) {
        const std::vector<std::uint8_t> pool = FirstNumbers(20);
        const std::vector<Draw> tickets
            = BuildWheel(pool, guarantee, { .seed = 1, .seconds = 0.5 }).tickets;
        Register(
            "Wheel/Prove/20/" + std::to_string(guarantee.t) + "-if-" + std::to_string(guarantee.m),
            Figure::Time, proofTarget,
            [pool, tickets](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(CheckEveryGuarantee(pool, tickets));
            })
            ->Unit(benchmark::kMillisecond);
    }
}
