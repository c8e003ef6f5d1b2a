#include "draw_calendar.h"

#include "draw_history.h"

#include <gtest/gtest.h>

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

} // namespace
