// The answers to players' questions over the built-in history and over 32767 draws. The backtest
// moves its counts on draw by draw, so even the longest history is answered at once.
#include "bench_support.h"

#include "backtest.h"
#include "fairness.h"
#include "pairs.h"
#include "ticket.h"

namespace {

// "Well under a second" for a whole history of 32767 draws, with room to spare on a busy
// machine.
constexpr Target backtestTarget { .maxMilliseconds = 100 };
constexpr Target answerTarget { .maxMilliseconds = 10 };

} // namespace

void RegisterAnswerBenchmarks()
{
    for (const NamedHistory& named : { builtInHistory, fullHistory }) {
        const bool full = named.history == fullHistory.history;
        Register(std::string("Answer/Backtest/") + named.name, Figure::Time,
            full ? backtestTarget : Target {},
            [history = named.history](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(AnalyzeBacktest(history()));
            })
            ->Unit(benchmark::kMillisecond);
        Register(std::string("Answer/Fairness/") + named.name, Figure::Time,
            full ? answerTarget : Target {},
            [history = named.history](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(AnalyzeFairness(history()));
            })
            ->Unit(benchmark::kMillisecond);
        // Every pair or triplet over all draws: one pass of counting, then each count's binomial
        // tail once, so even 6545 triplets over 32767 draws are an answer like the others.
        for (const int size : { 2, 3 }) {
            Register(std::string(size == 2 ? "Answer/Pairs/" : "Answer/Triplets/") + named.name,
                Figure::Time, full ? answerTarget : Target {},
                [history = named.history, size](benchmark::State& state) {
                    for (auto _ : state)
                        benchmark::DoNotOptimize(AnalyzePairs(history(), 6, size));
                })
                ->Unit(benchmark::kMillisecond);
        }
        Register(std::string("Answer/Ticket/") + named.name, Figure::Time,
            full ? answerTarget : Target {},
            [history = named.history](benchmark::State& state) {
                const Draw ticket { { 5, 7, 24, 27, 35 } };
                for (auto _ : state)
                    benchmark::DoNotOptimize(AnalyzeTicket(history(), ticket));
            })
            ->Unit(benchmark::kMillisecond);
    }
}
