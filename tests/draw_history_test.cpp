#include "draw_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <vector>

namespace {

// Number of five-number draws from 35: C(35, 5).
constexpr int drawCombinations = 324'632;

// A distinct valid draw for every index below drawCombinations: the index is spread over the
// combinations (a step coprime to their count) and the combination unranked, so neighbouring
// archive draws differ and every ring slot holds a draw of its own.
Draw DistinctDraw(int index)
{
    long long rank = (static_cast<long long>(index) * 100'003) % drawCombinations;
    Draw draw;
    int next = lowestNumber;
    for (int place = 0; place < numbersPerDraw; ++place) {
        for (;; ++next) {
            // Combinations that start with `next` at this place.
            long long count = 1;
            const int remaining = numbersPerDraw - place - 1;
            const int pool = highestNumber - next;
            for (int k = 0; k < remaining; ++k)
                count = count * (pool - k) / (k + 1);
            if (rank < count)
                break;
            rank -= count;
        }
        draw.numbers[place] = static_cast<std::uint8_t>(next++);
    }
    return draw;
}

std::vector<Draw> MakeArchive(int size, int firstIndex = 0)
{
    std::vector<Draw> archive;
    archive.reserve(size);
    for (int index = 0; index < size; ++index)
        archive.push_back(DistinctDraw(firstIndex + index));
    return archive;
}

DrawHistory MakeHistory(int size)
{
    std::optional<DrawHistory> history = DrawHistory::FromArchive(MakeArchive(size));
    EXPECT_TRUE(history.has_value()) << size;
    return *history;
}

// Compares every part of two stores, not only their archives as operator== does.
void ExpectSameState(const DrawHistory& actual, const DrawHistory& expected)
{
    EXPECT_EQ(actual.ringPosition(), expected.ringPosition());
    EXPECT_EQ(actual.ringCycles(), expected.ringCycles());
    EXPECT_EQ(actual.totalDraws(), expected.totalDraws());
    EXPECT_EQ(actual.Archive(), expected.Archive());
    for (int slot = 1; slot <= ringSize; ++slot)
        EXPECT_EQ(actual.RecentRing(slot), expected.RecentRing(slot)) << "slot " << slot;
    for (int record = 1; record <= blankRecord; ++record)
        EXPECT_EQ(actual.RecentDraw(record), expected.RecentDraw(record)) << "record " << record;
    EXPECT_TRUE(actual.Counts() == expected.Counts());
}

Draw MakeDraw(int a, int b, int c, int d, int e)
{
    Draw draw;
    draw.numbers = { static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
        static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e) };
    return draw;
}

TEST(DistinctDrawTest, GivesDistinctValidDraws)
{
    const std::vector<Draw> archive = MakeArchive(2000);
    for (std::size_t i = 0; i < archive.size(); ++i) {
        ASSERT_TRUE(IsValidDraw(archive[i])) << i;
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_NE(archive[i], archive[j]) << i << " " << j;
    }
}

struct ArchiveSizeCase {
    int size;
    int ringPosition;
    int ringCycles;
};

class FromArchiveSizeTest : public testing::TestWithParam<ArchiveSizeCase> { };

TEST_P(FromArchiveSizeTest, DerivesCountersAndRingFromArchive)
{
    const ArchiveSizeCase& c = GetParam();
    const std::vector<Draw> archive = MakeArchive(c.size);
    const std::optional<DrawHistory> history = DrawHistory::FromArchive(archive);
    ASSERT_TRUE(history.has_value());
    EXPECT_EQ(history->CheckInvariants(), "");
    EXPECT_EQ(history->ringPosition(), c.ringPosition);
    EXPECT_EQ(history->ringCycles(), c.ringCycles);
    EXPECT_EQ(history->totalDraws(), c.size);
    EXPECT_EQ(history->Archive(), archive);
    EXPECT_EQ(history->RecentDraw(ringSize), archive.back());
    EXPECT_EQ(history->RecentDraw(1), archive[c.size - ringSize]);
    EXPECT_EQ(history->RecentRing(c.ringPosition), archive.back());
    EXPECT_EQ(history->RecentDraw(blankRecord), Draw {});
}

INSTANTIATE_TEST_SUITE_P(Sizes, FromArchiveSizeTest,
    testing::Values(ArchiveSizeCase { 208, 208, 0 }, ArchiveSizeCase { 209, 1, 1 },
        ArchiveSizeCase { 371, 163, 1 }, ArchiveSizeCase { 416, 208, 1 },
        ArchiveSizeCase { 417, 1, 2 }, ArchiveSizeCase { 32767, 111, 157 }));

TEST(FromArchiveTest, RefusesTooFewOrTooManyDraws)
{
    for (const int size : { 0, 1, 207, 32768 })
        EXPECT_FALSE(DrawHistory::FromArchive(MakeArchive(size)).has_value()) << size;
}

TEST(FromArchiveTest, RefusesAnInvalidDrawAnywhere)
{
    const Draw invalidDraws[] = {
        Draw {}, // the blank record's zeros
        MakeDraw(7, 5, 24, 27, 35), // not ascending
        MakeDraw(5, 7, 7, 27, 35), // repeated number
        MakeDraw(0, 7, 24, 27, 35), // below 1
        MakeDraw(5, 7, 24, 27, 36), // above 35
    };
    // First draw, a draw that is not in the ring, and the newest.
    for (const int place : { 0, 100, 299 }) {
        for (const Draw& invalid : invalidDraws) {
            std::vector<Draw> archive = MakeArchive(300);
            archive[place] = invalid;
            EXPECT_FALSE(DrawHistory::FromArchive(archive).has_value()) << place;
        }
    }
}

TEST(RingTest, RingPosition208ReadsSlotsInOrder)
{
    for (const int size : { 208, 416 }) {
        const DrawHistory history = MakeHistory(size);
        ASSERT_EQ(history.ringPosition(), 208);
        EXPECT_EQ(history.RecentDraw(1), history.RecentRing(1)) << size;
        EXPECT_EQ(history.RecentDraw(208), history.RecentRing(208)) << size;
    }
}

TEST(RingTest, RingPosition1WrapsToSlot2)
{
    const DrawHistory history = MakeHistory(209);
    ASSERT_EQ(history.ringPosition(), 1);
    EXPECT_EQ(history.RecentDraw(208), history.RecentRing(1));
    EXPECT_EQ(history.RecentDraw(1), history.RecentRing(2));
}

TEST(AppendDrawTest, AdvancesTheRingAndWrapsAfterSlot208)
{
    for (const int size : { 208, 209, 300, 416 }) {
        SCOPED_TRACE(size);
        DrawHistory history = MakeHistory(size);
        const int position = history.ringPosition();
        const int cycles = history.ringCycles();
        const Draw previousNewest = history.RecentDraw(208);
        const Draw added = DistinctDraw(size);

        ASSERT_EQ(history.AppendDraw(added), "");
        EXPECT_EQ(history.CheckInvariants(), "");
        EXPECT_EQ(history.totalDraws(), size + 1);
        if (position == ringSize) {
            EXPECT_EQ(history.ringPosition(), 1);
            EXPECT_EQ(history.ringCycles(), cycles + 1);
        } else {
            EXPECT_EQ(history.ringPosition(), position + 1);
            EXPECT_EQ(history.ringCycles(), cycles);
        }
        EXPECT_EQ(history.RecentDraw(208), added);
        EXPECT_EQ(history.RecentDraw(207), previousNewest);
        EXPECT_EQ(history.RecentDraw(blankRecord), Draw {});
        EXPECT_EQ(history.Archive().back(), added);
    }
}

TEST(AppendDrawTest, RefusesInvalidDrawsAndChangesNothing)
{
    const DrawHistory before = MakeHistory(250);
    for (const Draw& invalid : { Draw {}, MakeDraw(1, 2, 3, 5, 4), MakeDraw(1, 2, 2, 4, 5),
             MakeDraw(0, 2, 3, 4, 5), MakeDraw(1, 2, 3, 4, 36) }) {
        DrawHistory history = before;
        EXPECT_NE(history.AppendDraw(invalid), "");
        ExpectSameState(history, before);
    }
}

TEST(AppendDrawTest, StopsAtTheLargestStore)
{
    DrawHistory history = MakeHistory(maxTotalDraws - 1);
    ASSERT_EQ(history.AppendDraw(DistinctDraw(maxTotalDraws - 1)), "");
    ASSERT_EQ(history.totalDraws(), maxTotalDraws);
    EXPECT_EQ(history.CheckInvariants(), "");

    const DrawHistory full = history;
    const std::string reason = history.AppendDraw(DistinctDraw(maxTotalDraws));
    EXPECT_NE(reason.find("32767"), std::string::npos) << reason;
    ExpectSameState(history, full);
}

TEST(ReplaceDrawTest, ChangesExactlyOneDrawInEachPart)
{
    for (const int size : { 208, 209, 371, 416 }) {
        for (const int record : { 1, 2, 100, 207, 208 }) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", record " << record);
            DrawHistory history = MakeHistory(size);
            const DrawHistory before = history;
            // Not in the archive, so the changed places are told apart from all others.
            const Draw replacement = DistinctDraw(size + 1);

            ASSERT_TRUE(history.ReplaceDraw(record, replacement));
            EXPECT_EQ(history.CheckInvariants(), "");

            std::vector<int> changedIndices;
            for (int index = 0; index < size; ++index) {
                if (history.Archive()[index] != before.Archive()[index])
                    changedIndices.push_back(index);
            }
            EXPECT_EQ(changedIndices, std::vector<int> { size - blankRecord + record });

            std::vector<int> changedSlots;
            for (int slot = 1; slot <= ringSize; ++slot) {
                if (history.RecentRing(slot) != before.RecentRing(slot)) {
                    changedSlots.push_back(slot);
                    EXPECT_EQ(history.RecentRing(slot), replacement);
                }
            }
            EXPECT_EQ(changedSlots.size(), 1u);

            std::vector<int> changedRecords;
            for (int k = 1; k <= blankRecord; ++k) {
                if (history.RecentDraw(k) != before.RecentDraw(k))
                    changedRecords.push_back(k);
            }
            EXPECT_EQ(changedRecords, std::vector<int> { record });
            EXPECT_EQ(history.RecentDraw(record), replacement);
            EXPECT_EQ(history.Archive()[size - blankRecord + record], replacement);
        }
    }
}

TEST(ReplaceDrawTest, RefusesABadRecordOrDrawAndChangesNothing)
{
    const DrawHistory before = MakeHistory(300);
    const Draw valid = DistinctDraw(1000);
    const struct {
        int record;
        Draw draw;
    } cases[] = {
        { 0, valid },
        { blankRecord, valid },
        { -1, valid },
        { 1, Draw {} },
        { 208, MakeDraw(3, 2, 10, 20, 30) },
        { 50, MakeDraw(3, 3, 10, 20, 30) },
        { 50, MakeDraw(3, 4, 10, 20, 40) },
    };
    for (const auto& c : cases) {
        DrawHistory history = before;
        EXPECT_FALSE(history.ReplaceDraw(c.record, c.draw)) << c.record;
        ExpectSameState(history, before);
    }
}

// The kept counts against a plain walk over `archive`: the counts through the first draws at
// `drawCounts`, and every number's drawings and skips from the first draw.
void ExpectCountsOf(const DrawHistory& history, const std::vector<Draw>& archive,
    const std::vector<int>& drawCounts)
{
    const ArchiveCounts& kept = history.Counts();
    for (const int drawCount : drawCounts) {
        std::array<int, 36> expected {};
        for (int index = 0; index < drawCount; ++index) {
            for (const std::uint8_t number : archive[index].numbers)
                ++expected[number];
        }
        ASSERT_EQ(kept.NumberCounts(archive, drawCount), expected) << "draws " << drawCount;
    }
    for (int number = lowestNumber; number <= highestNumber; ++number) {
        std::vector<std::int16_t> drawings;
        std::array<std::int32_t, skipBucketCount> skips {};
        int since = 0;
        for (int index = 0; index < static_cast<int>(archive.size()); ++index) {
            if (std::ranges::find(archive[index].numbers, number) == archive[index].numbers.end())
                continue;
            drawings.push_back(static_cast<std::int16_t>(index));
            ++skips[std::min(index - since, 99)];
            since = index + 1;
        }
        ASSERT_EQ(kept.Drawings(number), drawings) << "number " << number;
        ASSERT_EQ(kept.Skips(number), skips) << "number " << number;
    }
}

// A long run of entries, checked after every change against a plain list of the draws. Half the
// draws come from the numbers 1 to 8 only, so that the others go unseen long enough for skips
// of 99 or more, which a replaced draw splits and joins again.
TEST(DrawHistoryTest, InvariantsHoldOverALongRunOfChanges)
{
    std::vector<Draw> model = MakeArchive(ringSize);
    std::optional<DrawHistory> built = DrawHistory::FromArchive(model);
    ASSERT_TRUE(built.has_value());
    DrawHistory history = *built;

    std::mt19937 random(20240417);
    std::uniform_int_distribution<int> anyRecord(1, ringSize);
    std::uniform_int_distribution<int> anyIndex(0, drawCombinations - 1);
    std::array<std::uint8_t, 8> lowNumbers { 1, 2, 3, 4, 5, 6, 7, 8 };
    for (int step = 0; step < 3000; ++step) {
        Draw draw = DistinctDraw(anyIndex(random));
        if (random() % 2 == 0) {
            std::ranges::shuffle(lowNumbers, random);
            std::copy_n(lowNumbers.begin(), numbersPerDraw, draw.numbers.begin());
            draw = SortedDraw(draw);
        }
        if (step % 3 == 2) {
            const int record = anyRecord(random);
            ASSERT_TRUE(history.ReplaceDraw(record, draw));
            model[model.size() - blankRecord + record] = draw;
        } else {
            ASSERT_EQ(history.AppendDraw(draw), "");
            model.push_back(draw);
        }
        ASSERT_EQ(history.CheckInvariants(), "") << "step " << step;
        ASSERT_EQ(history.Archive(), model) << "step " << step;
        ASSERT_EQ(history.totalDraws(), static_cast<int>(model.size()));
        ASSERT_EQ(history.RecentDraw(1), model[model.size() - ringSize]) << "step " << step;
        ASSERT_EQ(history.RecentDraw(208), model.back()) << "step " << step;
        // Around the newest draw and the checkpoint before it, and through the replaced draws.
        const int total = static_cast<int>(model.size());
        ExpectCountsOf(history, model,
            { 0, total / 64 * 64 - 1, total / 64 * 64, total - 209, total - 1, total });
    }
    EXPECT_EQ(history.ringCycles(), static_cast<int>((model.size() - 1) / ringSize));
}

TEST(SpanTableTest, SpansEndWithTheNewestDraw)
{
    for (int d = 1; d <= 5; ++d) {
        const SpanRow& row = spanTable[d];
        EXPECT_EQ(row.spanStart + row.spanLength, blankRecord) << d;
        EXPECT_EQ(row.halfSpan, (row.spanLength + 1) / 2) << d;
    }
    EXPECT_EQ(spanTable[1].spanLength, 208);
    EXPECT_EQ(spanTable[5].spanLength, 13);
}

TEST(SpanTableTest, SinceTheFirstDrawRowWalksNoRecentDraw)
{
    const DrawHistory history = MakeHistory(371);
    int seen = 0;
    for (int record = spanTable[6].spanStart; record <= ringSize; ++record) {
        static_cast<void>(history.RecentDraw(record));
        ++seen;
    }
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(spanTable[6].spanLength, 0);
}

} // namespace
