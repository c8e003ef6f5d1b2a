#include "bench_support.h"

#include "canvas.h"
#include "results_file.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

namespace {

DrawHistory MakeFullHistory()
{
    // The numbers come straight from the engine rather than through a distribution, whose
    // results the standard leaves to each library: the same seed gives the same draws anywhere.
    std::mt19937 engine(19930417);
    std::vector<Draw> archive;
    archive.reserve(maxTotalDraws);
    while (archive.size() < static_cast<std::size_t>(maxTotalDraws)) {
        Draw draw;
        for (int place = 0; place < numbersPerDraw;) {
            const auto number = static_cast<std::uint8_t>(engine() % highestNumber + 1);
            if (std::find(draw.numbers.begin(), draw.numbers.begin() + place, number)
                == draw.numbers.begin() + place)
                draw.numbers[static_cast<std::size_t>(place++)] = number;
        }
        archive.push_back(SortedDraw(draw));
    }
    return DrawHistory::FromArchive(std::move(archive)).value();
}

constexpr std::size_t kibibyte = 1024;
constexpr std::size_t smallest = 64 * kibibyte;
constexpr std::size_t middle = 1024 * kibibyte;
constexpr std::size_t largest = 8 * 1024 * kibibyte;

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
        // Memory freed by earlier readings goes back to the system first, so that this reading's
        // peak is what it takes, not what it found resident and reused.
        malloc_trim(0);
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

std::vector<RegisteredFigure>& Figures()
{
    static std::vector<RegisteredFigure> figures;
    return figures;
}

} // namespace

const DrawHistory& FullHistory()
{
    static const DrawHistory history = MakeFullHistory();
    return history;
}

const DrawHistory& BuiltIn()
{
    static const DrawHistory history = BuiltInHistory();
    return history;
}

QImage ClientImage()
{
    QImage image(clientWidth, clientHeight, QImage::Format_RGB32);
    image.fill(ToQRgb(LightGray));
    return image;
}

benchmark::internal::Benchmark* Register(const std::string& name, Figure figure, Target target,
    std::function<void(benchmark::State&)> run)
{
    Figures().push_back({ name, figure, target });
    return benchmark::RegisterBenchmark(
        name.c_str(), [run = std::move(run)](benchmark::State& state) { run(state); });
}

const std::vector<RegisteredFigure>& RegisteredFigures()
{
    return Figures();
}

void ReadingGrowth(benchmark::State& state, const std::function<std::string(std::size_t)>& shape)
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
