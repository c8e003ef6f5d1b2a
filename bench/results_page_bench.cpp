// Web pages read through the door of every results file: a results page of the 32767 draws, the
// same with a comment before every row, and pages built to exhaust a reader, each at sizes from
// 64 KiB to 8 MiB. A benchmark gives the time of the read in this process (read_ms) and the peak
// memory of the companion's dry-run merge of the same page, a process of its own (peak_MB); and,
// against the size before it, how both grew for each time the size grew (x_time, x_memory: 1
// for a reader whose time and memory grow as its input does, less when they grow more slowly,
// as when a page is refused early). Memory is counted above the companion's own, its peak for a
// page of a single table.
#include "bench_support.h"

#include "draw_calendar.h"
#include "results_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr Target resultsPageTarget { .maxMilliseconds = 300 };
constexpr Target hostilePageTarget { .maxMilliseconds = 1000 };

constexpr std::size_t kibibyte = 1024;
constexpr std::size_t sizes[]
    = { 64 * kibibyte, 256 * kibibyte, 1024 * kibibyte, 4096 * kibibyte, 8192 * kibibyte };

std::string Repeated(const std::string& part, std::size_t bytes, const std::string& before = {},
    const std::string& after = {})
{
    std::string text = before;
    while (text.size() + part.size() + after.size() <= bytes)
        text += part;
    return text + after;
}

// The draws of the archive, newest last, as a results page writes them: a date and a ball a
// cell, as many rows as fit in `bytes`, each after `beforeRow`.
std::string ResultsPage(std::size_t bytes, const std::string& beforeRow)
{
    static constexpr const char* days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static constexpr const char* months[] = { "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
        "Aug", "Sep", "Oct", "Nov", "Dec" };
    const std::string after = "</tbody></table><p>Page 1 of 1</p></body></html>\n";
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Results</title>"
                       "<script>var x = 1 < 2;</script></head><body><h1>Draw history</h1>"
                       "<table class=\"results\"><thead><tr><th>Draw date</th>"
                       "<th colspan=\"5\">Winning numbers</th></tr></thead><tbody>\n";
    const std::vector<Draw>& archive = FullHistory().Archive();
    for (std::size_t index = 0; index < archive.size(); ++index) {
        const DrawDateInfo info = DrawDate(static_cast<int>(index));
        std::string row = beforeRow + "<tr><td>" + days[info.weekday] + ", "
            + std::to_string(static_cast<unsigned>(info.date.day())) + " "
            + months[static_cast<unsigned>(info.date.month())] + " "
            + std::to_string(static_cast<int>(info.date.year())) + "</td>";
        for (const std::uint8_t number : archive[index].numbers)
            row += "<td><span class=\"ball\">" + std::to_string(number) + "</span></td>";
        row += "</tr>\n";
        if (page.size() + row.size() + after.size() > bytes)
            break;
        page += row;
    }
    return page + after;
}

// Attributes a0, a1, ... on one tag, as many as fit.
std::string AttributesOnOneTag(std::size_t bytes)
{
    std::string page = "<html><body><table";
    for (int attribute = 0; page.size() + 40 < bytes; ++attribute)
        page += " a" + std::to_string(attribute);
    return page + "><tr><td>5</td></tr></table>";
}

struct Shape {
    const char* name;
    std::string (*make)(std::size_t bytes);
    Target target; // at 8 MiB
};

const Shape shapes[] = {
    { "ResultsPage", [](std::size_t bytes) { return ResultsPage(bytes, {}); }, resultsPageTarget },
    { "CommentBeforeEveryRow",
        [](std::size_t bytes) { return ResultsPage(bytes, "<!-- draw -->"); }, resultsPageTarget },
    { "EmptyComments",
        [](std::size_t bytes) {
            return Repeated("<!---->", bytes, "<html><body>",
                "<table><tr><td>1997-03-01</td><td>5 7 24 27 35</td></tr></table>");
        },
        hostilePageTarget },
    { "AttributesOnOneTag", AttributesOnOneTag, hostilePageTarget },
    { "FormattingLeftOpen",
        [](std::size_t bytes) { return Repeated("<b><i><a href=x>", bytes, "<html><body>"); },
        hostilePageTarget },
    { "UnknownEntities",
        [](std::size_t bytes) { return Repeated("&z;", bytes, "<html><body><p>"); },
        hostilePageTarget },
    { "Ampersands", [](std::size_t bytes) { return Repeated("&", bytes, "<html><body><p>"); },
        hostilePageTarget },
    { "TablesOfOneCell",
        [](std::size_t bytes) {
            return Repeated("<table><tr><td>1</td></tr></table>", bytes, "<html><body>");
        },
        hostilePageTarget },
    { "EmptyCells",
        [](std::size_t bytes) { return Repeated("<td></td>", bytes, "<html><body><table><tr>"); },
        hostilePageTarget },
};

struct Measured {
    double bytes = 0;
    double seconds = 0;
    double megabytes = 0; // above the companion's own
};

std::string SizeName(std::size_t bytes)
{
    return bytes >= 1024 * kibibyte ? std::to_string(bytes / (1024 * kibibyte)) + "MiB"
                                    : std::to_string(bytes / kibibyte) + "KiB";
}

// The peak memory in MB of `tallgrass-cli history merge PAGE --dry-run`, run through
// tg_measure_process with a data folder of its own; negative when it could not be run.
double CompanionPeakMegabytes(const QString& folder, const QString& page)
{
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string command = "XDG_DATA_HOME='" + folder.toStdString() + "' XDG_CONFIG_HOME='"
        + folder.toStdString() + "' '" + (bin / "tg_measure_process").string() + "' '"
        + (bin / "tallgrass-cli").string() + "' history merge '" + page.toStdString()
        + "' --dry-run 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    long long microseconds = 0;
    long kilobytes = 0;
    int status = -1;
    const int read = std::fscanf(pipe, "%lld %ld %d", &microseconds, &kilobytes, &status);
    pclose(pipe);
    // A page the merge refuses ends the companion with 1; anything else is a failure.
    if (read != 3 || !(status == 0 || status == 256))
        return -1;
    return static_cast<double>(kilobytes) * 1024 / 1e6;
}

double CompanionBaseMegabytes(const QString& folder)
{
    static const double base = [&folder] {
        const QString page = folder + QStringLiteral("/base.html");
        QFile file(page);
        if (!file.open(QIODevice::WriteOnly)
            || file.write("<table><tr><td>1</td></tr></table>") < 0)
            return 0.0;
        file.close();
        return std::max(0.0, CompanionPeakMegabytes(folder, page));
    }();
    return base;
}

void ReadPage(benchmark::State& state, const Shape& shape, std::size_t step)
{
    static std::map<std::pair<std::string, std::size_t>, Measured> figures; // by shape and step
    const QByteArray bytes = QByteArray::fromStdString(shape.make(sizes[step]));
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("page.html"));
    QFile file(page);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the page");
        return;
    }
    file.close();
    LocaleDateWords(); // made once per process, as in the program
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const ResultsFile read = ReadResultsOfBytes(QStringLiteral("bench"), bytes, {});
        benchmark::DoNotOptimize(read);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double base = CompanionBaseMegabytes(folder.path());
    const double peak = CompanionPeakMegabytes(folder.path(), page);
    if (peak < 0) {
        state.SkipWithError("the companion's merge of the page failed");
        return;
    }
    Measured measured { static_cast<double>(bytes.size()),
        elapsed.count() / static_cast<double>(state.iterations()), std::max(0.0, peak - base) };
    state.counters["read_ms"] = measured.seconds * 1e3;
    state.counters["peak_MB"] = peak;
    if (const auto found = figures.find({ shape.name, step - 1 });
        step > 0 && found != figures.end()) {
        const double grew = measured.bytes / found->second.bytes;
        state.counters["x_time"] = measured.seconds / found->second.seconds / grew;
        // Below a megabyte the companion's own memory varies by as much.
        if (found->second.megabytes >= 1)
            state.counters["x_memory"] = measured.megabytes / found->second.megabytes / grew;
    }
    figures[{ shape.name, step }] = measured;
}

} // namespace

void RegisterPageBenchmarks()
{
    for (const Shape& shape : shapes) {
        for (std::size_t step = 0; step < std::size(sizes); ++step) {
            Register(std::string("File/ReadPage/") + shape.name + "/" + SizeName(sizes[step]),
                Figure::Time, step + 1 == std::size(sizes) ? shape.target : Target {},
                [&shape, step](benchmark::State& state) { ReadPage(state, shape, step); })
                ->Unit(benchmark::kMillisecond);
        }
    }
}
