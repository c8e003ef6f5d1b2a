#include "calendar.h"
#include "selection_moves.h"

#include "canvas.h"
#include "command_ids.h"
#include "draw_history.h"
#include "selection.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage Blank()
{
    QImage image(clientWidth, clientHeight, QImage::Format_RGB32);
    image.fill(ToQRgb(LightGray));
    return image;
}

QImage PaintedDateWindow(int selectedDraw, int viewState = viewChartDate)
{
    const DrawHistory history = BuiltInHistory();
    QImage image = Blank();
    Canvas canvas(image);
    CalendarFrame(canvas, viewState);
    CalendarPage(canvas,
        AnalyzeCalendarPage(selectedDraw, ArchiveDrawOrBlank(history.Archive(), selectedDraw)));
    return image;
}

// The cell frame of week row r (1..6) and column c (1..7, Sunday first).
bool CellFramedInRed(const QImage& image, int r, int c)
{
    const int left = 40 * c - 15;
    const int top = 36 * r + 55;
    const int right = 40 * c + 14;
    const int bottom = 36 * r + 80;
    for (int x = left; x <= right; ++x) {
        if (image.pixel(x, top) != ToQRgb(Red) || image.pixel(x, bottom) != ToQRgb(Red))
            return false;
    }
    for (int y = top; y <= bottom; ++y) {
        if (image.pixel(left, y) != ToQRgb(Red) || image.pixel(right, y) != ToQRgb(Red))
            return false;
    }
    return true;
}

int RedCells(const QImage& image)
{
    int count = 0;
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 7; ++c)
            count += CellFramedInRed(image, r, c);
    }
    return count;
}

TEST(AnalyzeCalendarPage, FirstAndNewestDrawOfTheBuiltInHistory)
{
    const DrawHistory history = BuiltInHistory();
    const CalendarPageResult first = AnalyzeCalendarPage(0, history.Archive()[0]);
    EXPECT_EQ(first.selectedDateText, "Saturday April 17, 1993");
    EXPECT_EQ(first.page.firstWeekday, 5);
    EXPECT_EQ(first.page.cells[2][6], 17); // row 3, under Saturday
    EXPECT_EQ(first.spanCaption.substr(29), " (1 Draw)");
    EXPECT_EQ(first.shownDraw, (Draw { { 5, 7, 24, 27, 35 } }));

    const CalendarPageResult newest = AnalyzeCalendarPage(370, history.Archive()[370]);
    EXPECT_EQ(newest.selectedDateText, "Wednesday February 26, 1997");
    EXPECT_EQ(newest.spanCaption, "Wednesday February 26, 1997   (371 Draws)");
    EXPECT_EQ(newest.page.monthLength, 28);
    EXPECT_EQ(newest.page.cells[4][3], 26);

    // The next draw, not yet entered, shows zeros.
    const CalendarPageResult next
        = AnalyzeCalendarPage(371, ArchiveDrawOrBlank(history.Archive(), 371));
    EXPECT_EQ(next.selectedDateText, "Saturday March  1, 1997");
    EXPECT_EQ(next.shownDraw, Draw {});
}

TEST(MoveArchiveSelection, StopsAtEveryBound)
{
    constexpr int total = 371;
    constexpr int newest = total - 1;
    struct Case {
        int from;
        std::uint16_t id;
        int to;
    };
    const Case cases[] = {
        { 0, idOneDrawBack, 0 }, { 1, idOneDrawBack, 0 }, { newest, idOneDrawAhead, newest },
        { newest - 1, idOneDrawAhead, newest }, { 0, idEightDrawsBack, 0 },
        { 7, idEightDrawsBack, 0 }, { 8, idEightDrawsBack, 0 }, { 9, idEightDrawsBack, 1 },
        { newest, idEightDrawsAhead, newest }, { total - 5, idEightDrawsAhead, newest },
        { total - 8, idEightDrawsAhead, newest }, { total - 9, idEightDrawsAhead, newest },
        { total - 10, idEightDrawsAhead, newest - 1 }, { 200, idFirstEnteredDraw, 0 },
        { 200, idLastEnteredDraw, newest }, { 0, cmGoBack100, 0 }, { 99, cmGoBack100, 0 },
        { 100, cmGoBack100, 0 }, { 101, cmGoBack100, 1 }, { 370, cmGoBack200, 170 },
        { 370, cmGoBack500, 0 }, { 370, cmGoBack1000, 0 }, { newest, cmGoForward100, newest },
        { total - 100, cmGoForward100, newest }, { total - 101, cmGoForward100, newest },
        { total - 102, cmGoForward100, newest - 1 }, { 0, cmGoForward200, 200 },
        { 0, cmGoForward500, newest }, { 0, cmGoForward1000, newest },
        { 55, idViewSecondLevel, 55 }, // not a move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.id);
        EXPECT_EQ(MoveArchiveSelection(c.from, total, c.id), c.to);
    }
}

TEST(CalendarPaint, NewestDrawOnThePageOfFebruary1997)
{
    const QImage image = PaintedDateWindow(370);
    EXPECT_TRUE(CellFramedInRed(image, 5, 4)); // the 26th, a Wednesday
    EXPECT_EQ(RedCells(image), 1);
    // The frames of the panels and the window stand whole, however long the padded texts.
    for (int y = 6; y < 434; ++y) {
        ASSERT_EQ(image.pixel(632, y), ToQRgb(Magenta)) << y;
        ASSERT_EQ(image.pixel(313, y), ToQRgb(Magenta)) << y;
        ASSERT_EQ(image.pixel(636, y), ToQRgb(Red)) << y;
    }
    // The grid lines run through the blank cells of the first and last rows.
    for (int a = 0; a <= 7; ++a) {
        for (int y = a == 0 || a == 7 ? 14 : 50; y < 300; ++y)
            ASSERT_EQ(image.pixel(40 * a + 20, y), ToQRgb(Blue)) << a << ", " << y;
    }
    // The five number boxes stand whole around their numbers.
    for (int j = 1; j <= 5; ++j) {
        for (int y = 158; y <= 194; ++y) {
            ASSERT_EQ(image.pixel(55 * j + 290, y), ToQRgb(Magenta)) << j << ", " << y;
            ASSERT_EQ(image.pixel(55 * j + 325, y), ToQRgb(Magenta)) << j << ", " << y;
        }
    }
}

TEST(CalendarPaint, ThePromptFollowsTheWindow)
{
    // Each prompt starts at its own x; the other two places stay blank at the prompt's row.
    struct Case {
        int viewState;
        int promptX;
    };
    const Case cases[]
        = { { viewChartDate, 330 }, { viewFrequencyChart, 330 }, { viewEntryDate, 350 },
              { viewEntry, 350 }, { viewGraphDate, 324 }, { viewTrendGraph, 324 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewState);
        const QImage image = PaintedDateWindow(0, c.viewState);
        bool ink = false;
        for (int y = 276; y < 276 + TextLineHeight(); ++y) {
            for (int x = 315; x < c.promptX; ++x)
                ink = ink || image.pixel(x, y) != ToQRgb(LightGray);
        }
        EXPECT_FALSE(ink);
        bool navy = false;
        for (int y = 276; y < 276 + TextLineHeight(); ++y) {
            for (int x = c.promptX; x < c.promptX + 12; ++x)
                navy = navy || image.pixel(x, y) == ToQRgb(Navy);
        }
        EXPECT_TRUE(navy);
    }
}

TEST(CalendarPaint, APageDrawnOverAnotherLeavesNothingOfIt)
{
    const DrawHistory history = BuiltInHistory();
    // From a 31-day month with six rows to a 28-day one with five, from a framed day in the
    // last row to one in the first, from two-digit to one-digit days.
    const int pairs[][2] = { { 3, 370 }, { 370, 3 }, { 0, 34 }, { 371, 0 } };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << pair[0] << " then " << pair[1]);
        QImage image = PaintedDateWindow(pair[0]);
        Canvas canvas(image);
        CalendarPage(
            canvas, AnalyzeCalendarPage(pair[1], ArchiveDrawOrBlank(history.Archive(), pair[1])));
        EXPECT_EQ(image, PaintedDateWindow(pair[1]));
    }
}

} // namespace
