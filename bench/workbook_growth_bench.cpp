// How the reading of a workbook grows with its size, for each hostile shape of
// tests/hostile_workbooks.h and for a plain sheet: the shape written at 64 KiB, 1 MiB and
// 8 MiB (its parts stored, so that the file is as large as its XML), each read through the door
// of every results file as the companion reads it. The time and the peak memory at 8 MiB are
// given as ratios to those at 1 MiB, held to 1.5 times the ratio of the sizes (a reader that
// rescans its input would show 64), and to those at 64 KiB, where what every file costs (the
// locale's names, the zip's directory) still weighs; a shape refused at a limit stays near 1.
#include "bench_support.h"

#include "hostile_workbooks.h"

#include <functional>
#include <string>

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
        Register(std::string("Workbook/Growth/") + name, Figure::Growth, readingGrowthTarget,
            [shape](benchmark::State& state) { ReadingGrowth(state, shape); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}
