#pragma once

// What the benchmark units share: the histories, the client image, and the registry that ties
// each benchmark to the target its figure is held to in the summary.
#include "draw_history.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// The random history of the archive benchmarks: 32767 valid draws, the most the store holds,
// made once from a fixed seed, so every run paints the same pictures.
const DrawHistory& FullHistory();

// The two histories each view is painted with, by the name that ends its benchmark's name.
struct NamedHistory {
    const char* name;
    const DrawHistory& (*history)();
};
const DrawHistory& BuiltIn();
inline constexpr NamedHistory builtInHistory { "BuiltIn", BuiltIn };
inline constexpr NamedHistory fullHistory { "32767Draws", FullHistory };

// The 640 x 440 client image as a window first has it: cleared to LightGray.
QImage ClientImage();

// What a benchmark measures, and so how the summary reads and checks its figure.
enum class Figure {
    Baseline, // the FillBox that every paint is compared with, on its own
    Paint, // the median time per paint, also as a ratio to the baseline (counters)
    Time, // wall-clock time per iteration
    Memory, // the counters VmHWM and VmRSS in MB
    Tickets, // the counter tickets, beside bestKnown, and the wall-clock time per iteration
    Process, // a whole process: command_ms, its ratio x_reader to a process that only reads the
    // same file, and peak_MB
    Growth, // a reading at growing sizes: the ratios x_time and x_memory of the largest to the
    // one before (held to maxBaselineRatio), and ms_8MiB and peak_MB_8MiB
};

// The limits a figure must stay within; 0 is no limit.
struct Target {
    double maxBaselineRatio = 0;
    double maxMilliseconds = 0;
    double maxMegabytes = 0;
    double maxCount = 0; // for Tickets
};

struct RegisteredFigure {
    std::string name;
    Figure figure;
    Target target;
};

// Registers `run` under `name` and records its figure and target for the summary.
benchmark::internal::Benchmark* Register(const std::string& name, Figure figure, Target target,
    std::function<void(benchmark::State&)> run);

// How a reading of the results file `shape` makes (at most its argument's bytes long) grows
// from 64 KiB through 1 MiB to 8 MiB: the Growth figure's counters, each size read through the
// door of every results file as the companion reads it. A shape refused at a limit stays near 1.
void ReadingGrowth(benchmark::State& state, const std::function<std::string(std::size_t)>& shape);
// Its target: the ratios of 8 MiB to 1 MiB held to 1.5 times the ratio of the sizes (a reader
// that rescans its input would show 64).
inline constexpr Target readingGrowthTarget { .maxBaselineRatio = 1.5 * 8 };

// A shape of results text, made at any length from one unit repeated: the hostile ones a reader
// must read or refuse in time and memory linear in their length.
struct TextShape {
    const char* name;
    std::function<std::string(std::size_t bytes)> make; // at most `bytes` long
};
const std::vector<TextShape>& HostileTextShapes();

// Every registered figure, in registration order.
const std::vector<RegisteredFigure>& RegisteredFigures();

// The registration of each unit, called by main in the order the summary lists them.
void RegisterPaintBenchmarks();
void RegisterFileBenchmarks();
void RegisterPageBenchmarks();
void RegisterProgramBenchmarks();
void RegisterAnswerBenchmarks();
void RegisterWheelBenchmarks();
void RegisterWorkbookGrowthBenchmarks();
void RegisterResultsGrowthBenchmarks();

// The child-process mode of the memory benchmark: opens every window once and prints the
// resident memory; returns the exit status.
int OpenEveryWindowAndReportMemory(int argc, char** argv);
inline constexpr const char* openEveryWindowOption = "--open-every-window";
