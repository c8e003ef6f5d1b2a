#include "draw_calendar.h"

#include "draw_history.h"
#include "typed_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace std::chrono;

constexpr int sunday = 0;
constexpr int wednesday = 3;
constexpr int saturday = 6;

struct KnownDrawDate {
    int index;
    const char* iso;
    int weekday;
};

// Dates worked out by hand from a wall calendar: the schedule change in December 1993, the end of
// the built-in history, and the turn of February 2100, which has 28 days (Sunday February 28 is
// followed by Monday March 1).
constexpr KnownDrawDate knownDates[] = {
    { 0, "1993-04-17", saturday },
    { 1, "1993-04-24", saturday },
    { 33, "1993-12-04", saturday },
    { 34, "1993-12-08", wednesday },
    { 35, "1993-12-11", saturday },
    { 370, "1997-02-26", wednesday },
    { 371, "1997-03-01", saturday },
    { 11118, "2100-02-24", wednesday },
    { 11119, "2100-02-27", saturday },
    { 11120, "2100-03-03", wednesday },
    { 11121, "2100-03-06", saturday },
    { 32767, "2307-08-10", saturday },
};

class KnownDrawDateTest : public testing::TestWithParam<KnownDrawDate> { };

TEST_P(KnownDrawDateTest, FallsOnTheCalendarDate)
{
    const KnownDrawDate& known = GetParam();
    EXPECT_EQ(IsoDrawDate(known.index), known.iso);
    const DrawDateInfo info = DrawDate(known.index);
    EXPECT_EQ(info.weekday, known.weekday);
    EXPECT_TRUE(info.date.ok());
}

INSTANTIATE_TEST_SUITE_P(Dates, KnownDrawDateTest, testing::ValuesIn(knownDates));

TEST(DrawCalendarTest, February2100HasNoLeapDay)
{
    // Sanity of the wall calendar the table above was read from.
    EXPECT_FALSE(year { 2100 }.is_leap());
    EXPECT_EQ(weekday { sys_days { year { 2100 } / February / 28 } }.c_encoding(),
        static_cast<unsigned>(sunday));

    // The last February draw and the first of March straddle the missing February 29.
    const sys_days lastFebruaryDraw { DrawDate(11119).date };
    const sys_days firstMarchDraw { DrawDate(11120).date };
    EXPECT_EQ(DrawDate(11119).date.month(), February);
    EXPECT_EQ(DrawDate(11120).date.month(), March);
    EXPECT_EQ((firstMarchDraw - lastFebruaryDraw).count(), 4);
}

TEST(DrawCalendarTest, EveryDrawIsOnWednesdayOrSaturdayAtTheRightSpacing)
{
    sys_days previous {};
    for (int index = 0; index <= maxTotalDraws; ++index) {
        const DrawDateInfo info = DrawDate(index);
        ASSERT_TRUE(info.date.ok()) << index;
        const sys_days day { info.date };
        ASSERT_EQ(info.weekday, static_cast<int>(weekday { day }.c_encoding())) << index;
        ASSERT_TRUE(info.weekday == wednesday || info.weekday == saturday) << index;

        if (index > 0) {
            const auto gap = (day - previous).count();
            const int expectedGap = index < 34 ? 7 : info.weekday == wednesday ? 4 : 3;
            ASSERT_EQ(gap, expectedGap) << index;
        }
        if (index >= 34) {
            ASSERT_EQ(info.weekday, index % 2 == 0 ? wednesday : saturday) << index;
        }

        previous = day;
    }
}

struct DateTexts {
    int index;
    const char* dayText;
    const char* selectedDateText;
    int captionPadding; // blanks at each end of the page caption
    int spanPadding; // blanks appended before " (" in the span caption
    const char* spanEnd;
    const char* monthTitle;
    int titlePadding; // blanks at each end of the month title
};

// The padding is counted by hand: a 23-character date gains 14 blanks at each end on its way
// to 50 characters (51 in all), a 27-character one 12.
constexpr DateTexts dateTexts[] = {
    { 0, "17", "Saturday April 17, 1993", 14, 6, " (1 Draw)", "April  1993", 10 },
    { 1, "24", "Saturday April 24, 1993", 14, 6, " (2 Draws)", "April  1993", 10 },
    { 3, " 8", "Saturday May  8, 1993", 15, 8, " (4 Draws)", "May  1993", 11 },
    { 34, " 8", "Wednesday December  8, 1993", 12, 2, " (35 Draws)", "December  1993", 8 },
    { 370, "26", "Wednesday February 26, 1997", 12, 2, " (371 Draws)", "February  1997", 8 },
    { 371, " 1", "Saturday March  1, 1997", 14, 6, " (372 Draws)", "March  1997", 10 },
    { 11119, "27", "Saturday February 27, 2100", 12, 3, " (11120 Draws)", "February  2100", 8 },
    { 11120, " 3", "Wednesday March  3, 2100", 13, 5, " (11121 Draws)", "March  2100", 10 },
    { 11206, "29", "Wednesday December 29, 2100", 12, 2, " (11207 Draws)", "December  2100", 8 },
    { 1371, "30", "Saturday September 30, 2006", 12, 2, " (1372 Draws)", "September  2006", 8 },
    // The longest date, 28 characters: 11 blanks at each end make the caption exactly 50, and
    // one blank brings the span caption's date to 29.
    { 744, "27", "Wednesday September 27, 2000", 11, 1, " (745 Draws)", "September  2000", 8 },
};

void PrintTo(const DateTexts& texts, std::ostream* out)
{
    *out << "draw " << texts.index;
}

class DateTextsTest : public testing::TestWithParam<DateTexts> { };

TEST_P(DateTextsTest, AreBuiltFromTheDrawDate)
{
    const DateTexts& expected = GetParam();
    const int index = expected.index;
    EXPECT_EQ(DayText(index), expected.dayText);
    EXPECT_EQ(SelectedDateText(index), expected.selectedDateText);
    const std::string captionBlanks(expected.captionPadding, ' ');
    EXPECT_EQ(PageCaption(index), captionBlanks + expected.selectedDateText + captionBlanks);
    EXPECT_GE(PageCaption(index).size(), 50u);
    EXPECT_EQ(SpanCaption(index, index + 1),
        expected.selectedDateText + std::string(expected.spanPadding, ' ') + expected.spanEnd);
    const std::string titleBlanks(expected.titlePadding, ' ');
    EXPECT_EQ(MonthTitle(index), titleBlanks + expected.monthTitle + titleBlanks);
    EXPECT_GE(MonthTitle(index).size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(Draws, DateTextsTest, testing::ValuesIn(dateTexts));

struct KnownMonth {
    int year;
    int month;
    int firstWeekday; // 1 = Sunday
    int monthLength;
};

constexpr KnownMonth knownMonths[] = {
    { 1993, 4, 5, 30 }, // starts on a Thursday
    { 1993, 5, 7, 31 }, // starts on a Saturday: the 30th and 31st fill row 6
    { 1997, 2, 7, 28 },
    { 1996, 2, 5, 29 },
    { 2000, 2, 3, 29 }, // divisible by 400: a leap year
    { 2100, 2, 2, 28 }, // divisible by 100 only: none
    { 2100, 3, 2, 31 },
    { 2400, 2, 3, 29 },
    { 2307, 8, 5, 31 },
};

void PrintTo(const KnownMonth& known, std::ostream* out)
{
    *out << known.year << '-' << known.month;
}

class KnownMonthTest : public testing::TestWithParam<KnownMonth> { };

TEST_P(KnownMonthTest, StartsOnItsWeekdayAndHasItsLength)
{
    const KnownMonth& known = GetParam();
    const MonthPageInfo page = MonthPage(known.year, known.month);
    EXPECT_EQ(page.firstWeekday, known.firstWeekday);
    EXPECT_EQ(page.monthLength, known.monthLength);
}

INSTANTIATE_TEST_SUITE_P(Months, KnownMonthTest, testing::ValuesIn(knownMonths));

TEST(MonthPageTest, PagesOfAprilAndMay1993AndFebruary1997)
{
    using Rows = std::array<std::array<int, 7>, 6>;
    const Rows april1993 { {
        { 0, 0, 0, 0, 1, 2, 3 },
        { 4, 5, 6, 7, 8, 9, 10 },
        { 11, 12, 13, 14, 15, 16, 17 }, // the first draw, row 3 under Saturday
        { 18, 19, 20, 21, 22, 23, 24 },
        { 25, 26, 27, 28, 29, 30, 0 },
        { 0, 0, 0, 0, 0, 0, 0 },
    } };
    const Rows may1993 { {
        { 0, 0, 0, 0, 0, 0, 1 },
        { 2, 3, 4, 5, 6, 7, 8 },
        { 9, 10, 11, 12, 13, 14, 15 },
        { 16, 17, 18, 19, 20, 21, 22 },
        { 23, 24, 25, 26, 27, 28, 29 },
        { 30, 31, 0, 0, 0, 0, 0 },
    } };
    const Rows february1997 { {
        { 0, 0, 0, 0, 0, 0, 1 },
        { 2, 3, 4, 5, 6, 7, 8 },
        { 9, 10, 11, 12, 13, 14, 15 },
        { 16, 17, 18, 19, 20, 21, 22 },
        { 23, 24, 25, 26, 27, 28, 0 },
        { 0, 0, 0, 0, 0, 0, 0 },
    } };
    EXPECT_EQ(MonthPage(1993, 4).cells, april1993);
    EXPECT_EQ(MonthPage(1993, 5).cells, may1993);
    EXPECT_EQ(MonthPage(1997, 2).cells, february1997);
}

TEST(MonthPageTest, EveryDayStandsOnceUnderItsWeekdayOverA400YearCycle)
{
    for (int year = 2000; year < 2400; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const MonthPageInfo page = MonthPage(year, month);
            int expected = 1;
            for (int row = 0; row < 6; ++row) {
                for (int column = 0; column < 7; ++column) {
                    const int day = page.cells[row][column];
                    if (day == 0)
                        continue;
                    ASSERT_EQ(day, expected) << year << '-' << month;
                    const sys_days date { std::chrono::year { year } / month / day };
                    ASSERT_EQ(weekday { date }.c_encoding(), static_cast<unsigned>(column))
                        << year << '-' << month << '-' << day;
                    ++expected;
                }
            }
            ASSERT_EQ(expected, page.monthLength + 1) << year << '-' << month;
        }
    }
}

// The older rules the calendar was first described with: every year divisible by 4 is a leap
// year for the draw dates, and a Zeller-like sum with a century correction gives the weekday of
// the 1st. Both are right until the end of February 2100, and the program must agree with them
// on every draw and month up to then.
int OldRuleFirstWeekday(int year, int month)
{
    int y = year;
    int m = month;
    if (month <= 2) {
        y = year - 1;
        m = month + 12;
    }
    const int century = y > 2000 ? (y - 2000) / 100 : 0;
    const int w = static_cast<int>(std::trunc(1.25 * y))
        + static_cast<int>(std::trunc(2.59 * (m - 2))) - century;
    return w % 7 + 1;
}

year_month_day OldRuleDrawDate(int index)
{
    int offset;
    int year = 1993;
    int month;
    if (index < 34) {
        offset = 17 + 7 * index;
        month = 4;
    } else {
        offset = 8 + 7 * ((index - 34) / 2) + (index % 2 == 1 ? 3 : 0);
        month = 12;
    }
    while (offset > 2922) {
        offset -= 2922;
        year += 8;
    }
    while (offset > 1461) {
        offset -= 1461;
        year += 4;
    }
    constexpr int lengths[] = { 0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    for (;;) {
        const int length = month == 2 ? (year % 4 == 0 ? 29 : 28) : lengths[month];
        if (offset <= length)
            break;
        offset -= length;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return std::chrono::year { year } / month / offset;
}

TEST(DrawCalendarTest, AgreesWithTheOlderRulesUntilTheEndOfFebruary2100)
{
    const sys_days lastAgreeing { 2100y / February / 28 };
    int index = 0;
    for (; sys_days { DrawDate(index).date } <= lastAgreeing; ++index)
        ASSERT_EQ(DrawDate(index).date, OldRuleDrawDate(index)) << index;
    // From March 2100 on the older rule has a February 29 that never comes.
    EXPECT_EQ(index, 11120);
    EXPECT_EQ(OldRuleDrawDate(index), 2100y / March / 2);
    EXPECT_EQ(DrawDate(index).date, 2100y / March / 3);

    for (int year = 1993; year <= 2100; ++year) {
        for (int month = 1; month <= (year == 2100 ? 2 : 12); ++month)
            ASSERT_EQ(MonthPage(year, month).firstWeekday, OldRuleFirstWeekday(year, month))
                << year << '-' << month;
    }
}

TEST(TypedDate, ReadsTheFormsAPlayerTypes)
{
    const year_month_day march1 = year { 1997 } / 3 / 1;
    for (const char* text :
        { "1997-03-01", "  1997-03-01 ", "1.3.1997", "01.03.1997", "March 1, 1997", "mar 1 1997",
            "Mar. 1, 1997", "1 March 1997", "Saturday, March 1, 1997", "sat March 1 1997" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadTypedDate(text), march1);
    }
    for (const char* text : { "", "1997-02-30", "1997-3", "97-03-01", "3/1/1997", "1997-03-01x",
             "Friday, March 1, 1997", "Marc 1, 1997 x", "Ma 1, 1997", "March 32, 1997",
             "1997-03--1" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadTypedDate(text), std::nullopt);
    }
    EXPECT_EQ(LongDateText(march1), "Saturday, March 1, 1997");
}

} // namespace
