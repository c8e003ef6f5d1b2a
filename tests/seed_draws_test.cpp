// The built-in history is generated data (tools/make_seed.py); these tests pin down what the
// rest of the program and its users rely on: the known draws, the store built from it, and the
// coldest and hottest numbers over the whole archive and over the last 208 draws.
#include "draw_history.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using Counts = std::array<int, highestNumber + 1>; // index 0 unused

Draw MakeDraw(int a, int b, int c, int d, int e)
{
    return Draw { { static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
        static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d),
        static_cast<std::uint8_t>(e) } };
}

std::string Text(const Draw& draw)
{
    std::string text;
    for (const int number : draw.numbers)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    return text;
}

template <typename Draws> Counts CountNumbers(const Draws& draws)
{
    Counts counts {};
    for (const Draw& draw : draws) {
        for (const int number : draw.numbers) {
            if (number >= lowestNumber && number <= highestNumber)
                ++counts[number];
        }
    }
    return counts;
}

// The coldest or hottest numbers of a count: every number that shares the extreme count.
std::set<int> NumbersWithCount(const Counts& counts, int count)
{
    std::set<int> numbers;
    for (int number = lowestNumber; number <= highestNumber; ++number) {
        if (counts[number] == count)
            numbers.insert(number);
    }
    return numbers;
}

struct CountRange {
    const char* name;
    int firstIndex; // archive index of the first draw counted; the range runs to the newest draw
    int lowest;
    std::set<int> coldest;
    int highest;
    std::set<int> hottest;
};

const CountRange countRanges[] = {
    { "whole archive", 0, 39, { 8 }, 66, { 34 } },
    { "last 208 draws", 163, 20, { 3 }, 41, { 4, 19 } },
};

} // namespace

TEST(SeedDraws, HoldsTheKnownDraws)
{
    struct KnownDraw {
        int index;
        Draw draw;
    };
    const KnownDraw known[] = {
        { 0, MakeDraw(5, 7, 24, 27, 35) },
        { 1, MakeDraw(7, 11, 16, 25, 31) },
        { 34, MakeDraw(2, 14, 25, 33, 34) },
        { 163, MakeDraw(4, 9, 10, 11, 26) },
        { 207, MakeDraw(2, 6, 12, 16, 19) },
        { 208, MakeDraw(4, 9, 16, 19, 22) },
        { 369, MakeDraw(6, 9, 10, 11, 26) },
        { 370, MakeDraw(8, 17, 19, 28, 29) },
    };
    const std::span<const Draw> archive = BuiltInArchive();
    ASSERT_EQ(archive.size(), 371u);
    for (const KnownDraw& row : known)
        EXPECT_EQ(Text(archive[row.index]), Text(row.draw)) << "archive draw " << row.index;
}

TEST(SeedDraws, EveryDrawHoldsFiveAscendingNumbersFromOneTo35)
{
    const std::span<const Draw> archive = BuiltInArchive();
    for (std::size_t index = 0; index < archive.size(); ++index) {
        const Draw& draw = archive[index];
        bool valid = true;
        for (int place = 0; place < numbersPerDraw; ++place) {
            const int number = draw.numbers[place];
            valid = valid && number >= 1 && number <= 35
                && (place == 0 || number > draw.numbers[place - 1]);
        }
        EXPECT_TRUE(valid) << "archive draw " << index << ": " << Text(draw);
        EXPECT_TRUE(IsValidDraw(draw)) << "archive draw " << index;
    }
}

TEST(SeedDraws, NoDrawRepeatsAnEarlierOne)
{
    const std::span<const Draw> archive = BuiltInArchive();
    std::set<std::string> seen;
    for (std::size_t index = 0; index < archive.size(); ++index)
        EXPECT_TRUE(seen.insert(Text(archive[index])).second)
            << "archive draw " << index << " repeats " << Text(archive[index]);
}

TEST(SeedDraws, BuiltInHistoryIsTheArchiveLaidIntoTheRing)
{
    const DrawHistory history = BuiltInHistory();
    const std::span<const Draw> archive = BuiltInArchive();

    EXPECT_EQ(history.CheckInvariants(), "");
    EXPECT_EQ(history.totalDraws(), 371);
    EXPECT_EQ(history.ringPosition(), 163);
    EXPECT_EQ(history.ringCycles(), 1);
    EXPECT_EQ(history.Archive(), std::vector<Draw>(archive.begin(), archive.end()));

    // RecentDraws 1 is the oldest of the last 208 draws, 208 the newest, 209 the blank record.
    EXPECT_EQ(Text(history.RecentDraw(1)), Text(archive[163]));
    EXPECT_EQ(Text(history.RecentDraw(45)), Text(archive[207]));
    EXPECT_EQ(Text(history.RecentDraw(46)), Text(archive[208]));
    EXPECT_EQ(Text(history.RecentDraw(207)), Text(archive[369]));
    EXPECT_EQ(Text(history.RecentDraw(208)), Text(archive[370]));
    EXPECT_EQ(history.RecentDraw(blankRecord), Draw {});
    // The newest draw went into the slot after the 208-th, the first of the second cycle.
    EXPECT_EQ(Text(history.RecentRing(163)), Text(archive[370]));
    EXPECT_EQ(Text(history.RecentRing(164)), Text(archive[163]));
}

TEST(SeedDraws, ColdestAndHottestNumbersAreSingledOut)
{
    const std::span<const Draw> archive = BuiltInArchive();
    const DrawHistory history = BuiltInHistory();
    std::vector<Draw> recent;
    for (int record = 1; record <= ringSize; ++record)
        recent.push_back(history.RecentDraw(record));

    for (const CountRange& range : countRanges) {
        SCOPED_TRACE(range.name);
        const Counts counts = CountNumbers(archive.subspan(range.firstIndex));
        for (int number = lowestNumber; number <= highestNumber; ++number) {
            EXPECT_GE(counts[number], range.lowest) << "number " << number;
            EXPECT_LE(counts[number], range.highest) << "number " << number;
        }
        EXPECT_EQ(NumbersWithCount(counts, range.lowest), range.coldest);
        EXPECT_EQ(NumbersWithCount(counts, range.highest), range.hottest);
    }

    // The recent range counted through the store's own records gives the same counts.
    EXPECT_EQ(CountNumbers(recent), CountNumbers(archive.subspan(163)));
}
