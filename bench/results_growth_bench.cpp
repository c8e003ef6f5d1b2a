// How reading a results file grows with its length: text files of one shape repeated, from
// 64 KiB to 8 MiB, read through the door of every results file. Each size's time is also given
// per byte as a ratio to the 64 KiB file's (the counter x_linear): about 1 for a reader linear in
// its input, the size ratio itself (128 at 8 MiB) for one that rescans the text for each line or
// amount. The same shapes at 8 MiB run as whole companion processes in program_bench.cpp.
#include "bench_support.h"

#include "results_file.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr qsizetype smallest = 64 * 1024;
constexpr qsizetype sizes[]
    = { smallest, 256 * 1024, 1024 * 1024, 4 * 1024 * 1024, 8 * 1024 * 1024 };
// Linear within the noise of caches that hold the small files and not the large ones.
constexpr Target growthTarget { .maxBaselineRatio = 3 };

QByteArray Repeated(const QByteArray& unit, qsizetype bytes, const QByteArray& head = {})
{
    QByteArray text = head;
    text.reserve(bytes);
    while (text.size() + unit.size() <= bytes)
        text += unit;
    return text;
}

const QByteArray threeDraws = "1997-03-01 5 7 24 27 35\n1997-03-05 2 11 19 30 33\n"
                              "1997-03-08 1 9 14 22 34\n";

// Seconds for one read of `bytes`, the least of a few so that a stall does not count.
double ReadSeconds(const QByteArray& bytes, int reads)
{
    double least = 1e9;
    for (int read = 0; read < reads; ++read) {
        const auto start = std::chrono::steady_clock::now();
        const ResultsFile file = ReadResultsOfBytes(QStringLiteral("bench"), bytes, {});
        benchmark::DoNotOptimize(file);
        least = std::min(
            least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return least;
}

} // namespace

const std::vector<TextShape>& HostileTextShapes()
{
    static const std::vector<TextShape> shapes {
        // A jackpot repeated on one line: amounts and signs chained one after another.
        { "MoneyRepeated", [](qsizetype bytes) { return Repeated("$1,000,000 ", bytes); } },
        // A sign and a small number repeated: each sign beside no amount.
        { "SignAndSmallNumber",
            [](qsizetype bytes) { return Repeated("\xE2\x82\xAC 1 ", bytes); } },
        // Lines of 16 KiB of numbers after three draws: each split into all its words.
        { "LongLines",
            [](qsizetype bytes) {
                return Repeated(Repeated("5 ", 16 * 1024) + '\n', bytes, threeDraws);
            } },
        // One line of numbers, the whole file: past the words a line may hold from 128 KiB.
        { "OneLine", [](qsizetype bytes) { return Repeated("5 ", bytes); } },
        // The shortest lines that are no draws, after three draws: passed over, millions of them.
        { "ShortLines", [](qsizetype bytes) { return Repeated("x\n", bytes, threeDraws); } },
        // Titles that name a date, each read as a header: the header's rules over every cell.
        { "TitlesNamingADate",
            [](qsizetype bytes) {
                QByteArray text = Repeated("Date,a,b,c,d,e,f,g,h,i,j\n", bytes - threeDraws.size());
                return text + threeDraws;
            } },
        // Draws, every one the same: the reader's own work for a file of draws.
        { "Draws", [](qsizetype bytes) { return Repeated("1997-03-01 5 7 24 27 35\n", bytes); } },
    };
    return shapes;
}

void RegisterResultsGrowthBenchmarks()
{
    LocaleDateWords(); // made once per process, as in the program
    for (const TextShape& shape : HostileTextShapes()) {
        for (const qsizetype size : sizes) {
            const std::string name = "File/ResultsGrowth/" + std::string(shape.name) + "/"
                + std::to_string(size / 1024) + "KiB";
            Register(name, Figure::Growth, growthTarget,
                [&shape, size](benchmark::State& state) {
                    const QByteArray bytes = shape.make(size);
                    const QByteArray small = shape.make(smallest);
                    for (auto _ : state) {
                        const ResultsFile file
                            = ReadResultsOfBytes(QStringLiteral("bench"), bytes, {});
                        benchmark::DoNotOptimize(file);
                    }
                    // The smallest file timed here too, so that each size's ratio stands alone.
                    const double perByte
                        = ReadSeconds(bytes, 3) / static_cast<double>(bytes.size());
                    const double smallPerByte
                        = ReadSeconds(small, 9) / static_cast<double>(small.size());
                    state.counters["x_linear"] = perByte / smallPerByte;
                    state.counters["MiB"] = static_cast<double>(bytes.size()) / (1024 * 1024);
                })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(size >= 1024 * 1024 ? 3 : 20);
        }
    }
}
