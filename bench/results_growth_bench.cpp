// How the reading of results text grows with its length, for each hostile shape of text (one
// unit repeated) and for a file of draws: each shape at 64 KiB, 1 MiB and 8 MiB, read through the
// door of every results file, its time and peak memory at 8 MiB given as ratios to those at
// 1 MiB (ReadingGrowth). The same shapes at 8 MiB are merged by the companion as whole processes
// in program_bench.cpp, held to a second and a quarter of a gigabyte.
#include "bench_support.h"

#include <string>
#include <vector>

namespace {

std::string Repeated(const std::string& unit, std::size_t bytes, const std::string& head = {})
{
    std::string text = head;
    text.reserve(bytes);
    while (text.size() + unit.size() <= bytes)
        text += unit;
    return text;
}

const std::string threeDraws = "1997-03-01 5 7 24 27 35\n1997-03-05 2 11 19 30 33\n"
                               "1997-03-08 1 9 14 22 34\n";

} // namespace

const std::vector<TextShape>& HostileTextShapes()
{
    static const std::vector<TextShape> shapes {
        // A jackpot repeated on one line: amounts and signs chained one after another.
        { "MoneyRepeated", [](std::size_t bytes) { return Repeated("$1,000,000 ", bytes); } },
        // A sign and a small number repeated: each sign beside no amount.
        { "SignAndSmallNumber",
            [](std::size_t bytes) { return Repeated("\xE2\x82\xAC 1 ", bytes); } },
        // Lines of 16 KiB of numbers after three draws: each split into all its words.
        { "LongLines",
            [](std::size_t bytes) {
                return Repeated(Repeated("5 ", 16 * 1024) + '\n', bytes, threeDraws);
            } },
        // One line of numbers, the whole file: past the words a line may hold from 128 KiB.
        { "OneLine", [](std::size_t bytes) { return Repeated("5 ", bytes); } },
        // The shortest lines that are no draws, after three draws: passed over, millions of them.
        { "ShortLines", [](std::size_t bytes) { return Repeated("x\n", bytes, threeDraws); } },
        // Titles that name a date, each read as a header: the header's rules over every cell.
        { "TitlesNamingADate",
            [](std::size_t bytes) {
                return Repeated("Date,a,b,c,d,e,f,g,h,i,j\n", bytes - threeDraws.size())
                    + threeDraws;
            } },
        // JSON lists in lists, past the parser's depth at once.
        { "JsonNestedLists", [](std::size_t bytes) { return std::string(bytes, '['); } },
        // A JSON list of four million numbers: the whole document held, no table in it.
        { "JsonLongList", [](std::size_t bytes) { return Repeated("0,", bytes - 2, "[") + "0]"; } },
        // A JSON record of 1000 keys, then records of one key, each padded to the 1000.
        { "JsonWideThenNarrow",
            [](std::size_t bytes) {
                std::string wide = "[{\"k0\":1";
                for (int key = 1; key < 1000; ++key)
                    wide += ",\"k" + std::to_string(key) + "\":1";
                return Repeated(",{\"k0\":1}", bytes - 1, wide + "}") + "]";
            } },
        // Draws, every one the same: the reader's own work for a file of draws.
        { "Draws", [](std::size_t bytes) { return Repeated("1997-03-01 5 7 24 27 35\n", bytes); } },
    };
    return shapes;
}

void RegisterResultsGrowthBenchmarks()
{
    for (const TextShape& shape : HostileTextShapes()) {
        Register(std::string("Text/Growth/") + shape.name, Figure::Growth, readingGrowthTarget,
            [&shape](benchmark::State& state) { ReadingGrowth(state, shape.make); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}
