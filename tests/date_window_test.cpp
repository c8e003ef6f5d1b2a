#include "chart_date_window.h"
#include "command_ids.h"
#include "frequency_chart.h"
#include "frequency_chart_window.h"
#include "graph_date_window.h"
#include "json_calendar.h"
#include "json_frequency_chart.h"
#include "json_trend_graph.h"
#include "trend_graph.h"
#include "trend_graph_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QJsonArray>

#include <vector>

namespace {

// How one kind of date window opens and what it leads to.
struct DateWindowKind {
    const char* name;
    std::uint16_t openButton;
    Shell::FirstLevelFactory factory;
    std::int16_t viewState;
    const char* title;
    const char* viewCaption;
    int initialDraw; // in the built-in history of 371 draws
    std::int16_t secondViewState;
    std::uint16_t helpItem;
    std::uint16_t secondHelpItem;
    const char* secondTitle;
};

const DateWindowKind chartDate { "ChartDate", idFrequencyChart,
    MakeOnly<idFrequencyChart, ChartDateWindow>, 5, "Frequency Chart - Select Date", "View Chart",
    370, 11, cmChartDateHelp, cmFrequencyChartHelp, "Frequency Chart" };
const DateWindowKind graphDate { "GraphDate", idArchives, MakeOnly<idArchives, GraphDateWindow>, 8,
    "Archives - Trend Graph Select Date", "View Graph", 0, 12, cmGraphDateHelp, cmTrendGraphHelp,
    "Trend Graph" };

void PrintTo(const DateWindowKind& kind, std::ostream* out)
{
    *out << kind.name;
}

constexpr std::uint16_t navigationItems[] = { 301, 302, 303, 304, 401, 402, 403, 404 };

// The picture of a date window showing draw `selectedDraw` of `history`, drawn afresh.
QImage FreshDateWindow(const DrawHistory& history, int selectedDraw, int viewState)
{
    QImage image(clientWidth, clientHeight, QImage::Format_RGB32);
    image.fill(ToQRgb(LightGray));
    Canvas canvas(image);
    CalendarFrame(canvas, viewState);
    CalendarPage(canvas,
        AnalyzeCalendarPage(selectedDraw, ArchiveDrawOrBlank(history.Archive(), selectedDraw)));
    return image;
}

// Sends a navigation command the way the user gives it: a button, or an item of the Go Back
// and Go Forward menus.
void Command(CanvasWindow& window, std::uint16_t id)
{
    if (id >= idFirstCalendarMove && id <= idLastCalendarMove) {
        WindowSession::Click(window, id);
        return;
    }
    QAction* action = window.MenuAction(id);
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
}

class DateWindowTest : public testing::TestWithParam<DateWindowKind> {
protected:
    CanvasWindow& OpenDateWindow()
    {
        CanvasWindow* window = session.Open(GetParam().openButton);
        EXPECT_NE(window, &session.main);
        return *window;
    }

    WindowSession session { GetParam().factory };
};

TEST_P(DateWindowTest, OpensOnItsDrawWithItsButtonsAndMenu)
{
    const DateWindowKind& kind = GetParam();
    CanvasWindow& window = OpenDateWindow();
    EXPECT_EQ(session.state.viewState, kind.viewState);
    EXPECT_EQ(session.state.selectedDraw, kind.initialDraw);
    EXPECT_EQ(window.windowTitle(), kind.title);
    EXPECT_EQ(window.canvasWidget().image(),
        FreshDateWindow(session.state.history, kind.initialDraw, kind.viewState));

    struct ButtonPlace {
        std::uint16_t id;
        QString caption;
        QRect geometry;
    };
    const ButtonPlace buttons[] = {
        { idViewSecondLevel, kind.viewCaption, { 318, 310, 310, 60 } },
        { idExit, "Exit", { 318, 370, 310, 60 } },
        { 1021, "1 Draw Back", { 10, 310, 150, 40 } },
        { 1023, "8 Draws Back", { 10, 350, 150, 40 } },
        { 1025, "First Entered Draw", { 10, 390, 150, 40 } },
        { 1022, "1 Draw Ahead", { 160, 310, 150, 40 } },
        { 1024, "8 Draws Ahead", { 160, 350, 150, 40 } },
        { 1026, "Last Entered Draw", { 160, 390, 150, 40 } },
    };
    const QPushButton* previous = nullptr;
    for (const ButtonPlace& place : buttons) {
        SCOPED_TRACE(place.id);
        const QPushButton* button = window.Button(place.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), place.caption);
        EXPECT_EQ(button->geometry(), place.geometry);
        // Created in this order: each later button follows the one before among the children.
        if (previous) {
            const QObjectList& children = window.canvasWidget().children();
            EXPECT_GT(children.indexOf(const_cast<QPushButton*>(button)),
                children.indexOf(const_cast<QPushButton*>(previous)));
        }
        previous = button;
    }
    for (const std::uint16_t id : navigationItems)
        EXPECT_TRUE(window.IsMenuItemEnabled(id)) << id;
    EXPECT_TRUE(window.IsMenuItemEnabled(kind.helpItem));
}

TEST_P(DateWindowTest, NavigationStopsAtEveryBoundAndRedrawsThePageEachTime)
{
    const DateWindowKind& kind = GetParam();
    CanvasWindow& window = OpenDateWindow();
    const DrawHistory& history = session.state.history;
    const int newest = history.totalDraws() - 1;
    struct Step {
        std::uint16_t id;
        int expected;
    };
    const std::vector<Step> steps {
        { 1025, 0 },
        { 1021, 0 }, // at the first draw every backward move stays there
        { 1023, 0 },
        { 301, 0 },
        { 302, 0 },
        { 303, 0 },
        { 304, 0 },
        { 1022, 1 },
        { 1024, 9 },
        { 1023, 1 },
        { 1023, 0 },
        { 401, 100 },
        { 402, 300 },
        { 401, newest }, // 300 + 100 passes the newest draw
        { 1022, newest }, // at the newest draw every forward move stays there
        { 1024, newest },
        { 401, newest },
        { 402, newest },
        { 403, newest },
        { 404, newest },
        { 1021, newest - 1 },
        { 1021, newest - 2 },
        { 1021, newest - 3 },
        { 1021, newest - 4 },
        { 1024, newest }, // eight ahead from totalDraws - 5
        { 301, newest - 100 },
        { 401, newest }, // 100 ahead from totalDraws - 101 lands on the newest draw
        { 301, newest - 100 },
        { 1022, newest - 99 },
        { 401, newest }, // from totalDraws - 100 it stops there
        { 1021, newest - 1 },
        { 1021, newest - 2 },
        { 302, newest - 202 },
        { 303, 0 },
        { 1026, newest },
        { 304, 0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "command " << step.id);
        // A scribble on the caption shows whether the page was drawn again, also when the
        // selection stays where it was.
        QImage& image = window.canvasWidget().image();
        for (int x = 400; x < 500; ++x)
            image.setPixel(x, 100, ToQRgb(Black));
        Command(window, step.id);
        EXPECT_EQ(session.state.selectedDraw, step.expected);
        EXPECT_EQ(image, FreshDateWindow(history, step.expected, kind.viewState));
    }
    EXPECT_EQ(session.state.viewState, kind.viewState);
}

TEST_P(DateWindowTest, ViewButtonOpensTheSecondLevelAndExitComesBack)
{
    const DateWindowKind& kind = GetParam();
    CanvasWindow& dateWindow = OpenDateWindow();
    Command(dateWindow, 1024);
    Command(dateWindow, 1024);
    const int chosen = session.state.selectedDraw;

    WindowSession::Click(dateWindow, idViewSecondLevel);
    CanvasWindow* second = session.shell.secondLevelWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(session.shell.FrontWindow(), second);
    EXPECT_EQ(second->parentWidget(), &dateWindow);
    EXPECT_EQ(second->windowTitle(), kind.secondTitle);
    EXPECT_EQ(session.state.viewState, kind.secondViewState);
    EXPECT_EQ(session.state.selectedDraw, chosen);
    for (const std::uint16_t id : navigationItems)
        EXPECT_FALSE(dateWindow.IsMenuItemEnabled(id)) << id;
    EXPECT_FALSE(dateWindow.IsMenuItemEnabled(kind.helpItem));
    for (const std::uint16_t id : MainMenuItemsGreyedByAnalysis())
        EXPECT_FALSE(session.main.IsMenuItemEnabled(id)) << id;
    ASSERT_TRUE(second->IsMenuItemEnabled(kind.secondHelpItem));
    second->MenuAction(kind.secondHelpItem)->trigger();
    EXPECT_EQ(session.shell.lastDialogCommand, kind.secondHelpItem);

    // While the second level is in front the date window's commands are ignored.
    WindowSession::Click(dateWindow, 1021);
    WindowSession::Click(dateWindow, 1026);
    session.shell.Deliver(301, dateWindow);
    EXPECT_EQ(session.state.selectedDraw, chosen);
    WindowSession::Click(dateWindow, idViewSecondLevel);
    EXPECT_EQ(session.shell.secondLevelWindow(), second);

    WindowSession::Click(*second, idExitToDate);
    WindowSession::Settle();
    EXPECT_EQ(session.shell.secondLevelWindow(), nullptr);
    EXPECT_EQ(session.shell.FrontWindow(), &dateWindow);
    EXPECT_EQ(session.state.viewState, kind.viewState);
    EXPECT_EQ(session.state.selectedDraw, chosen);
    for (const std::uint16_t id : navigationItems)
        EXPECT_TRUE(dateWindow.IsMenuItemEnabled(id)) << id;
    EXPECT_TRUE(dateWindow.IsMenuItemEnabled(kind.helpItem));
    dateWindow.canvasWidget().PaintPending();
    EXPECT_EQ(dateWindow.canvasWidget().image(),
        FreshDateWindow(session.state.history, chosen, kind.viewState));

    // The date window works as before, and opens its view again.
    Command(dateWindow, 1021);
    EXPECT_EQ(session.state.selectedDraw, chosen - 1);
    WindowSession::Click(dateWindow, idViewSecondLevel);
    EXPECT_EQ(session.state.viewState, kind.secondViewState);
    ASSERT_NE(session.shell.secondLevelWindow(), nullptr);
    WindowSession::Click(*session.shell.secondLevelWindow(), idExitToDate);
    WindowSession::Settle();

    WindowSession::Click(dateWindow, idExit);
    WindowSession::Settle();
    EXPECT_EQ(session.state.viewState, 0);
    EXPECT_EQ(session.shell.FrontWindow(), &session.main);
}

INSTANTIATE_TEST_SUITE_P(Windows, DateWindowTest, testing::Values(chartDate, graphDate),
    [](const testing::TestParamInfo<DateWindowKind>& param) { return param.param.name; });

TEST(ChartDateWindowTest, TheChartCountsThroughTheChosenDraw)
{
    WindowSession session(MakeOnly<idFrequencyChart, ChartDateWindow>);
    CanvasWindow* dateWindow = session.Open(idFrequencyChart);
    WindowSession::Click(*dateWindow, 1025);
    WindowSession::Click(*dateWindow, idViewSecondLevel);
    CanvasWindow* chart = session.shell.secondLevelWindow();
    ASSERT_NE(chart, nullptr);
    const QPushButton* exit = chart->Button(idExitToDate);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "Exit");
    EXPECT_EQ(exit->geometry(), QRect(403, 396, 230, 40));
    chart->canvasWidget().PaintPending();
    // Only the first draw, 5 7 24 27 35: their bars reach y = 24, the others are stubs.
    const QImage& image = chart->canvasWidget().image();
    for (int number = 1; number <= 35; ++number) {
        const bool drawn
            = number == 5 || number == 7 || number == 24 || number == 27 || number == 35;
        const int x = 16 * number + 49;
        EXPECT_EQ(image.pixel(x, 355), ToQRgb(Purple)) << number;
        EXPECT_EQ(image.pixel(x, 24) == ToQRgb(Purple), drawn) << number;
        EXPECT_NE(image.pixel(x, 23), ToQRgb(Purple)) << number;
    }
    WindowSession::Click(*chart, idExitToDate);
}

TEST(TrendGraphWindowTest, NumberButtonsAndMenuRedrawForTheNewNumberAndKeepTheSelection)
{
    WindowSession session(MakeOnly<idArchives, GraphDateWindow>);
    CanvasWindow* dateWindow = session.Open(idArchives);
    WindowSession::Click(*dateWindow, 1024);
    session.state.testedNumber = 35;
    WindowSession::Click(*dateWindow, idViewSecondLevel);
    CanvasWindow* graph = session.shell.secondLevelWindow();
    ASSERT_NE(graph, nullptr);
    const struct {
        std::uint16_t id;
        const char* caption;
        QRect geometry;
    } buttons[] = {
        { idNumberDown, "Number DN", { 7, 395, 208, 40 } },
        { idNumberUp, "Number UP", { 215, 395, 208, 40 } },
        { idExitToDate, "Exit", { 423, 395, 209, 40 } },
    };
    for (const auto& expected : buttons) {
        const QPushButton* button = graph->Button(expected.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), expected.caption);
        EXPECT_EQ(button->geometry(), expected.geometry);
    }
    CanvasWidget& canvas = graph->canvasWidget();
    canvas.PaintPending();

    const auto expectGraphOf = [&](int number) {
        QImage expected(clientWidth, clientHeight, QImage::Format_RGB32);
        expected.fill(ToQRgb(LightGray));
        Canvas painter(expected);
        PaintTrendGraph(painter, AnalyzeTrendGraph(session.state.history, 8, number));
        const QRect area(analysisArea.left, analysisArea.top,
            analysisArea.right - analysisArea.left, analysisArea.bottom - analysisArea.top);
        EXPECT_EQ(canvas.image().copy(area), expected.copy(area)) << number;
    };
    expectGraphOf(35);

    struct Step {
        std::uint16_t id;
        std::int16_t number;
    };
    const Step steps[] = {
        { idNumberUp, 1 }, // 35 wraps to 1
        { idNumberDown, 35 }, // and back
        { idNumberDown, 34 },
        { cmTestNumber1 + 16, 17 },
    };
    for (const Step& step : steps) {
        if (QAction* item = graph->MenuAction(step.id))
            item->trigger();
        else
            WindowSession::Click(*graph, step.id);
        EXPECT_EQ(session.state.testedNumber, step.number);
        canvas.PaintPending();
        expectGraphOf(step.number);
        EXPECT_EQ(session.state.selectedDraw, 8);
        EXPECT_EQ(session.state.viewState, 12);
    }
    WindowSession::Click(*graph, idExitToDate);
    WindowSession::Settle();
    EXPECT_EQ(session.state.viewState, 8);
    EXPECT_EQ(session.state.selectedDraw, 8);
    EXPECT_EQ(session.state.testedNumber, 17);
}

TEST(DateViewJson, NamesTheFieldsOfThePageTheChartAndTheGraph)
{
    AppState state(BuiltInHistory());
    state.selectedDraw = 3;
    state.testedNumber = 7;
    const QJsonObject page = AnalyzeArchiveDateView(state);
    EXPECT_EQ(page["selectedDraw"].toInt(), 3);
    EXPECT_EQ(page["weekday"].toString(), "Saturday");
    EXPECT_EQ(page["year"].toInt(), 1993);
    EXPECT_EQ(page["month"].toInt(), 5);
    EXPECT_EQ(page["day"].toInt(), 8);
    EXPECT_EQ(page["selectedDateText"].toString(), "Saturday May  8, 1993");
    EXPECT_EQ(page["pageCaption"].toString().trimmed(), "Saturday May  8, 1993");
    EXPECT_EQ(page["spanCaption"].toString(), "Saturday May  8, 1993         (4 Draws)");
    EXPECT_EQ(page["monthTitle"].toString().trimmed(), "May  1993");
    EXPECT_EQ(page["firstWeekday"].toInt(), 7);
    EXPECT_EQ(page["monthLength"].toInt(), 31);
    const QJsonArray cells = page["cells"].toArray();
    ASSERT_EQ(cells.size(), 6);
    EXPECT_EQ(cells[0].toArray(), (QJsonArray { 0, 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ(cells[5].toArray(), (QJsonArray { 30, 31, 0, 0, 0, 0, 0 }));

    const QJsonObject chart = AnalyzeFrequencyChartView(state);
    EXPECT_EQ(chart["selectedDraw"].toInt(), 3);
    EXPECT_EQ(chart["drawCounts"].toArray().size(), 35);
    EXPECT_EQ(chart["barHeight"].toArray().size(), 35);
    for (const char* field : { "greatestCount", "leastCount", "scale", "labelStep" })
        EXPECT_TRUE(chart[field].isDouble()) << field;

    const QJsonObject graph = AnalyzeTrendGraphView(state);
    EXPECT_EQ(graph["testedNumber"].toInt(), 7);
    EXPECT_EQ(graph["selectedDraw"].toInt(), 3);
    EXPECT_EQ(graph["endDraw"].toInt(), 370);
    EXPECT_EQ(graph["countText"].toString(), "368  Draws");
    EXPECT_EQ(graph["endDateText"].toString(), "Wednesday  February 26, 1997");
    const QJsonArray points = graph["points"].toArray();
    ASSERT_EQ(points.size(), 369);
    EXPECT_EQ(points[0].toArray(), (QJsonArray { 7, 220 }));
    EXPECT_EQ(points[368].toArray()[0].toInt(), 375);
}

} // namespace
