// The paint of every view, against the least work any paint does: one FillBox over the whole
// client area. Each paint is what the view's window does when it paints: the computation from
// the history and the drawing into the 640 x 440 canvas, at the state the window opens in (or
// the one named), with the built-in history and with 32767 draws.
#include "bench_support.h"

#include "calendar.h"
#include "canvas.h"
#include "conjunction.h"
#include "draw_calendar.h"
#include "entry_grid.h"
#include "selection_moves.h"
#include "frequency.h"
#include "frequency_chart.h"
#include "overdue.h"
#include "patterns.h"
#include "random_view.h"
#include "regression.h"
#include "selection.h"
#include "skip_table.h"
#include "trend_graph.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// Every paint must stay within these at the built-in history; the archive views, which read
// the whole archive, within the second with 32767 draws. They meet the same ratio there because
// the counts they need are kept with the history instead of recounted at every paint.
constexpr Target recentTarget { .maxBaselineRatio = 4, .maxMilliseconds = 1 };
constexpr Target archiveTarget { .maxBaselineRatio = 4 };

using PaintRoutine = void (*)(Canvas& canvas, const DrawHistory& history);

struct ViewPaint {
    const char* name;
    PaintRoutine paint;
    bool readsArchive; // held to the archive target with 32767 draws
};

// A date window's paint on the draw it opens with.
void PaintCalendar(Canvas& canvas, int viewState, int selectedDraw, const Draw& shownDraw)
{
    CalendarFrame(canvas, viewState);
    CalendarPage(canvas, AnalyzeCalendarPage(selectedDraw, shownDraw));
}

int NewestEntrySlotDraw(const DrawHistory& history)
{
    return EntrySlotDraw(history.totalDraws(), 208);
}

constexpr ViewPaint viewPaints[] = {
    { "Frequency",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintFrequency(canvas, AnalyzeFrequency(history, 1));
        },
        false },
    { "Regression",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintRegression(canvas, AnalyzeRegression(history, 1));
        },
        false },
    { "Conjunction",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintConjunction(canvas, AnalyzeConjunction(history, 1, 1));
        },
        false },
    { "Overdue",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintOverdue(canvas, AnalyzeOverdue(history));
        },
        false },
    { "Patterns",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintPatterns(canvas, AnalyzePatterns(history, 1));
        },
        false },
    { "SkipTablePast208",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintSkipTable(canvas, AnalyzeSkipTable(history, 1, 1));
        },
        false },
    { "SkipTableSinceFirstDraw",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintSkipTable(canvas, AnalyzeSkipTable(history, 1, 6));
        },
        true },
    { "ChartDateCalendar", // opens on the newest draw
        [](Canvas& canvas, const DrawHistory& history) {
            const int newest = history.totalDraws() - 1;
            PaintCalendar(
                canvas, viewChartDate, newest, ArchiveDrawOrBlank(history.Archive(), newest));
        },
        false },
    { "GraphDateCalendar", // opens on the first draw
        [](Canvas& canvas, const DrawHistory& history) {
            PaintCalendar(canvas, viewGraphDate, 0, ArchiveDrawOrBlank(history.Archive(), 0));
        },
        false },
    { "EntryDateCalendar", // opens on the last entered draw
        [](Canvas& canvas, const DrawHistory& history) {
            PaintCalendar(
                canvas, viewEntryDate, NewestEntrySlotDraw(history), history.RecentDraw(208));
        },
        false },
    { "FrequencyChartAtNewestDraw",
        [](Canvas& canvas, const DrawHistory& history) {
            PaintFrequencyChart(canvas, AnalyzeFrequencyChart(history, history.totalDraws() - 1));
        },
        true },
    { "TrendGraphFromFirstDraw", // 600 draws, or all 371 of the built-in history
        [](Canvas& canvas, const DrawHistory& history) {
            PaintTrendGraph(canvas, AnalyzeTrendGraph(history, 0, 1));
        },
        true },
    { "EntryWindow", // the newest draw, its numbers in the boxes
        [](Canvas& canvas, const DrawHistory& history) {
            PaintEntryWindow(canvas, SelectedDateText(NewestEntrySlotDraw(history)));
            const EntryNumbers numbers = PickEntryNumber(history.RecentDraw(208).numbers, 0);
            PaintEntryGrid(canvas, EntryGridChange(numbers, numbers));
        },
        false },
    { "EntryGridClick", // the pick and direct redraw after a click takes the lowest number out
        [](Canvas& canvas, const DrawHistory& history) {
            const EntryNumbers numbers = PickEntryNumber(history.RecentDraw(208).numbers, 0);
            const GridPoint cell = EntryGridCellCentre(numbers[0]);
            const EntryNumbers picked = PickEntryNumber(numbers, *EntryGridPickAt(cell.x, cell.y));
            PaintEntryGrid(canvas, EntryGridChange(numbers, picked));
        },
        false },
};

void FillWholeClientArea(QImage& image)
{
    Canvas canvas(image);
    FillBox(canvas, 1, 1, 637, 439, 3, Red);
    benchmark::ClobberMemory();
}

double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Every paint is followed by one baseline FillBox, each timed on its own, so that the two see
// the same load on the machine; the ratio of their medians is the paint's x_baseline, which a
// busy machine moves far less than either figure. The FillBox also leaves the image as a
// window's first paint finds it, freshly cleared.
void RunPaint(benchmark::State& state, PaintRoutine paint, const DrawHistory& history)
{
    using Clock = std::chrono::steady_clock;
    QImage image = ClientImage();
    std::vector<double> paintSeconds;
    std::vector<double> baselineSeconds;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            Canvas canvas(image);
            paint(canvas, history);
            benchmark::ClobberMemory();
        }
        const Clock::time_point painted = Clock::now();
        FillWholeClientArea(image);
        const Clock::time_point filled = Clock::now();
        const double seconds = std::chrono::duration<double>(painted - start).count();
        state.SetIterationTime(seconds);
        paintSeconds.push_back(seconds);
        baselineSeconds.push_back(std::chrono::duration<double>(filled - painted).count());
    }
    const double paintMedian = Median(paintSeconds);
    const double baselineMedian = Median(baselineSeconds);
    state.counters["paint_us"] = paintMedian * 1e6;
    state.counters["baseline_us"] = baselineMedian * 1e6;
    state.counters["x_baseline"] = baselineMedian > 0 ? paintMedian / baselineMedian : 0;
}

} // namespace

void RegisterPaintBenchmarks()
{
    Register("Baseline/FillBox", Figure::Baseline, {}, [](benchmark::State& state) {
        QImage image = ClientImage();
        for (auto _ : state)
            FillWholeClientArea(image);
    });

    for (const NamedHistory& named : { builtInHistory, fullHistory }) {
        const bool full = named.history == fullHistory.history;
        for (const ViewPaint& view : viewPaints) {
            const Target target = !full ? recentTarget
                : view.readsArchive     ? archiveTarget
                                        : Target {};
            Register(std::string("Paint/") + view.name + '/' + named.name, Figure::Paint, target,
                [paint = view.paint, history = named.history](
                    benchmark::State& state) { RunPaint(state, paint, history()); })
                ->UseManualTime();
        }
    }

    // The random view shows the program's set of five numbers and reads no history.
    Register("Paint/Random", Figure::Paint, recentTarget, [](benchmark::State& state) {
        RunPaint(
            state,
            [](Canvas& canvas, const DrawHistory&) {
                PaintRandom(canvas, AnalyzeRandom(RandomSet { 31, 4, 17, 9, 26 }));
            },
            BuiltIn());
    })->UseManualTime();
}
