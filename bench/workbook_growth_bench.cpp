// How the reading of a workbook grows with its size, for each hostile shape of
// tests/hostile_workbooks.h and for a plain sheet: the shape written at 64 KiB, 1 MiB and
// 8 MiB (its parts stored, so that the file is as large as its XML), each read through the door
// of every results file as the companion reads it. The time and the peak memory at 8 MiB are
// given as ratios to those at 1 MiB, held to 1.5 times the ratio of the sizes (a reader that
// rescans its input would show 64), and to those at 64 KiB, where what every file costs (the
// locale's names, the zip's directory) still weighs; a shape refused at a limit stays near 1.
#include "bench_support.h"

#include "hostile_workbooks.h"
#include "results_file.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr std::size_t kibibyte = 1024;
constexpr std::size_t smallest = 64 * kibibyte;
constexpr std::size_t middle = 1024 * kibibyte;
constexpr std::size_t largest = 8 * 1024 * kibibyte;
constexpr Target growthTarget { .maxBaselineRatio = 1.5 * largest / middle };

// The resident memory of this process now, and its peak since the peak was last reset, in bytes.
double StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) * 1024;
    return 0;
}

struct Reading {
    double seconds = 0;
    double peakBytes = 0; // above the memory resident before the reading
};

// The fastest of a few readings of `bytes`, and the memory the reading took at its peak.
Reading ReadOnce(const QByteArray& bytes)
{
    Reading reading { 1e9, 0 };
    for (int run = 0; run < 3; ++run) {
        // Writing 5 to clear_refs starts the peak (VmHWM) again from the memory resident now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = StatusBytes("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        const ResultsFile file = ReadResultsOfBytes(QStringLiteral("growth"), bytes, {});
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(file);
        reading.seconds = std::min(reading.seconds, took.count());
        reading.peakBytes = std::max(reading.peakBytes, StatusBytes("VmHWM:") - before);
    }
    return reading;
}

void Growth(benchmark::State& state, const std::function<std::string(std::size_t)>& shape)
{
    LocaleDateWords(); // made once per process, as in the program
    Reading small;
    Reading medium;
    Reading large;
    for (auto _ : state) {
        small = ReadOnce(QByteArray::fromStdString(shape(smallest)));
        medium = ReadOnce(QByteArray::fromStdString(shape(middle)));
        large = ReadOnce(QByteArray::fromStdString(shape(largest)));
        state.SetIterationTime(large.seconds);
    }
    // Memory below a mebibyte and times below a tenth of a millisecond are noise: the ratios
    // count from there.
    const double mebibyte = 1024.0 * 1024;
    const auto times = [](const Reading& more, const Reading& less) {
        return more.seconds / std::max(less.seconds, 1e-4);
    };
    const auto memory = [mebibyte](const Reading& more, const Reading& less) {
        return std::max(more.peakBytes, mebibyte) / std::max(less.peakBytes, mebibyte);
    };
    state.counters["x_time"] = times(large, medium);
    state.counters["x_memory"] = memory(large, medium);
    state.counters["x_time_from_64KiB"] = times(large, small);
    state.counters["x_memory_from_64KiB"] = memory(large, small);
    state.counters["ms_8MiB"] = large.seconds * 1e3;
    state.counters["peak_MB_8MiB"] = large.peakBytes / 1e6;
}

} // namespace

void RegisterWorkbookGrowthBenchmarks()
{
    using namespace hostile_workbooks;
    const std::pair<const char*, std::function<std::string(std::size_t)>> shapes[] = {
        { "RepeatedLongCell",
            [](std::size_t bytes) { return RepeatedCellOds(1999, 1000, 4090, bytes); } },
        { "LongSharedString",
            [](std::size_t bytes) { return SharedStringXlsx(4090, 1000, 0, bytes); } },
        { "Attributes", [](std::size_t bytes) { return ManyAttributesOds(0, bytes); } },
        { "NamespacesInForce", [](std::size_t bytes) { return ManyNamespacesOds(1021, bytes); } },
        { "Nesting", [](std::size_t bytes) { return NestedOds(249, 0, bytes); } },
        { "PlainCells", [](std::size_t bytes) { return ManyNamespacesOds(0, bytes); } },
    };
    for (const auto& [name, shape] : shapes) {
        Register(std::string("Workbook/Growth/") + name, Figure::Growth, growthTarget,
            [shape](benchmark::State& state) { Growth(state, shape); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}
