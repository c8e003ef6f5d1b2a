// tallgrass-bench: the paint of every view, loading and saving the largest history file, the
// ticket, backtest and fairness answers, and the start and memory of the whole program, each held
// to its target. Every paint is also given as a ratio to the baseline, one FillBox over the whole
// client area timed right after each paint, so that a figure means something on a noisy machine:
// the ratio is the counter x_baseline, and a summary at the end lists every figure with its
// target and whether it holds.
//
// Run build/bin/tallgrass-bench; the usual flags apply, such as --benchmark_filter=Paint/ or
// --benchmark_repetitions=5 (the summary then takes the medians). The baseline's own benchmark
// always runs.
#include "bench_support.h"

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Measured {
    double seconds = 0; // per iteration, as the benchmark reports it
    std::map<std::string, double> counters;
};

// The usual console output, with every figure kept for the summary: the figure of a single
// run, or the median of repeated runs.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool stands = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (run.error_occurred || !stands)
                continue;
            Measured& measured = m_measured[run.run_name.function_name];
            measured.seconds = run.GetAdjustedRealTime() * Scale(run);
            for (const auto& [counter, value] : run.counters)
                measured.counters[counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Every figure of the run against its target.
    void PrintSummary() const
    {
        std::printf("\nSummary: paints as the median time per paint, and as x baseline, the ratio "
                    "to the median of a FillBox over the whole client area run after each paint; "
                    "companion commands as whole processes, x baseline the ratio to a process "
                    "that only reads the same file; the growth of a reading (workbooks, text) as "
                    "the time and peak memory at 8 MiB, x baseline their ratios to those at "
                    "1 MiB\n");
        std::printf(
            "%-50s %28s %11s  %-14s %s\n", "Benchmark", "Figure", "x baseline", "Target", "Holds");
        int missed = 0;
        int checked = 0;
        for (const RegisteredFigure& figure : RegisteredFigures()) {
            const auto found = m_measured.find(figure.name);
            if (found == m_measured.end())
                continue;
            const Measured& measured = found->second;
            const Target& target = figure.target;
            std::string value;
            std::string ratio;
            bool holds = true;
            switch (figure.figure) {
            case Figure::Baseline:
            case Figure::Time:
                value = FormatSeconds(measured.seconds);
                holds = target.maxMilliseconds <= 0
                    || measured.seconds * 1e3 < target.maxMilliseconds;
                break;
            case Figure::Paint: {
                const double seconds = Counter(measured, "paint_us") * 1e-6;
                const double times = Counter(measured, "x_baseline");
                value = FormatSeconds(seconds);
                ratio = Format("%.2f", times);
                holds = (target.maxBaselineRatio <= 0 || times <= target.maxBaselineRatio)
                    && (target.maxMilliseconds <= 0 || seconds * 1e3 < target.maxMilliseconds);
                break;
            }
            case Figure::Tickets: {
                const double tickets = Counter(measured, "tickets");
                // A case with no best known size shows its lower bound instead.
                const double best = Counter(measured, "bestKnown");
                value = best > 0
                    ? Format("%.0f tickets (best %.0f), %.2f s", tickets, best, measured.seconds)
                    : Format("%.0f tickets (bound %.0f), %.2f s", tickets,
                        Counter(measured, "lowerBound"), measured.seconds);
                holds = (target.maxCount <= 0 || tickets <= target.maxCount)
                    && (target.maxMilliseconds <= 0
                        || measured.seconds * 1e3 < target.maxMilliseconds);
                break;
            }
            case Figure::Process: {
                const double times = Counter(measured, "x_reader");
                const double peak = Counter(measured, "peak_MB");
                value = Format("%.2f ms, %.1f MB peak", Counter(measured, "command_ms"), peak);
                ratio = Format("%.2f", times);
                holds = (target.maxBaselineRatio <= 0 || times <= target.maxBaselineRatio)
                    && (target.maxMegabytes <= 0 || peak < target.maxMegabytes)
                    && (target.maxMilliseconds <= 0
                        || Counter(measured, "command_ms") < target.maxMilliseconds);
                break;
            }
            case Figure::Growth: {
                const double time = Counter(measured, "x_time");
                const double memory = Counter(measured, "x_memory");
                value = Format("%.0f ms, %.0f MB peak", Counter(measured, "ms_8MiB"),
                    Counter(measured, "peak_MB_8MiB"));
                ratio = Format("%.1f, %.1f", time, memory);
                holds = target.maxBaselineRatio <= 0
                    || (time <= target.maxBaselineRatio && memory <= target.maxBaselineRatio);
                break;
            }
            case Figure::Memory: {
                const double peak = Counter(measured, "VmHWM_MB");
                value = Format("%.1f MB peak, %.1f MB now", peak, Counter(measured, "VmRSS_MB"));
                holds = target.maxMegabytes <= 0 || peak < target.maxMegabytes;
                break;
            }
            }
            const std::string targetText = TargetText(target);
            std::printf("%-50s %28s %11s  %-14s %s\n", figure.name.c_str(), value.c_str(),
                ratio.c_str(), targetText.c_str(),
                targetText.empty() ? ""
                    : holds        ? "yes"
                                   : "MISSED");
            if (!targetText.empty()) {
                ++checked;
                missed += holds ? 0 : 1;
            }
        }
        if (missed > 0)
            std::printf("%d of %d targets missed\n", missed, checked);
        else
            std::printf("All %d targets of this run hold.\n", checked);
    }

private:
    template <typename... Values> static std::string Format(const char* format, Values... values)
    {
        char text[96];
        std::snprintf(text, sizeof text, format, values...);
        return text;
    }

    // From the run's time unit to seconds.
    static double Scale(const Run& run)
    {
        switch (run.time_unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1;
        }
        return 1e-9;
    }

    static std::string FormatSeconds(double seconds)
    {
        return seconds >= 1e-3 ? Format("%.2f ms", seconds * 1e3)
                               : Format("%.1f us", seconds * 1e6);
    }

    static std::string TargetText(const Target& target)
    {
        std::string text;
        if (target.maxBaselineRatio > 0)
            text += Format("<= %gx", target.maxBaselineRatio);
        if (target.maxMilliseconds > 0)
            text += Format("%s< %g ms", text.empty() ? "" : ", ", target.maxMilliseconds);
        if (target.maxCount > 0)
            text += Format("%s<= %g", text.empty() ? "" : ", ", target.maxCount);
        if (target.maxMegabytes > 0)
            text += Format("%s< %g MB", text.empty() ? "" : ", ", target.maxMegabytes);
        return text;
    }

    static double Counter(const Measured& measured, const std::string& name)
    {
        const auto found = measured.counters.find(name);
        return found == measured.counters.end() ? 0 : found->second;
    }

    std::map<std::string, Measured> m_measured;
};

// The filter of the command line, widened so that the baseline runs too.
std::string FilterWithBaseline(const std::string& filter)
{
    if (filter.empty() || filter == "." || filter == "all" || filter.starts_with('-'))
        return filter;
    return "^Baseline/|" + filter;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strcmp(argv[1], openEveryWindowOption) == 0)
        return OpenEveryWindowAndReportMemory(argc, argv);

    QApplication application(argc, argv); // the canvas font and the windows need it
    RegisterPaintBenchmarks();
    RegisterFileBenchmarks();
    RegisterPageBenchmarks();
    RegisterWorkbookGrowthBenchmarks();
    RegisterResultsGrowthBenchmarks();
    RegisterAnswerBenchmarks();
    RegisterWheelBenchmarks();
    RegisterProgramBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                   : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(
        &reporter, FilterWithBaseline(benchmark::GetBenchmarkFilter()));
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
