#pragma once

#include "archive_counts.h"
#include "draw.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One row of the recent spans chosen by `drawsToTest` (1..6).
struct SpanRow {
    std::int16_t spanStart; // first RecentDraws record of the span; the span ends with record 208
    std::int16_t spanLength; // records in the span
    std::int16_t halfSpan; // half the span rounded up; 0 where it is not defined (row 6)
};

// Indexed by drawsToTest; row 0 is unused. Row 6 ("since the first draw") is an empty range of
// RecentDraws, so a walk over records spanStart..208 sees no draw there.
inline constexpr std::array<SpanRow, 7> spanTable { {
    { 0, 0, 0 },
    { 1, 208, 104 },
    { 105, 104, 52 },
    { 157, 52, 26 },
    { 183, 26, 13 },
    { 196, 13, 7 },
    { 209, 0, 0 },
} };

inline constexpr int ringSize = 208;
inline constexpr int blankRecord = 209;
// totalDraws is a 16-bit count: the store never grows past this.
inline constexpr int maxTotalDraws = 32767;
// The game's own draw numbers count from 1 (Saturday, April 17, 1993). A history may begin at any
// draw up to this one; its dates then still have four-digit years.
inline constexpr int maxFirstDrawNumber = 500000;

// The store of every draw: the chronological archive, the ring of the last 208 draws, and the
// chronological working copy RecentDraws derived from the ring, with the running totals of the
// archive.
//
// Invariants, after construction and after every ReplaceDraw and AppendDraw:
//  1. totalDraws = ringCycles * 208 + ringPosition, and totalDraws >= 208;
//  2. ring slot s holds Archive[totalDraws - 1 - ((ringPosition - s) mod 208)];
//  3. RecentDraws record k = Archive[totalDraws - 209 + k] for k = 1..208;
//  4. RecentDraws record 209 is five zeros;
//  5. every stored draw is valid (IsValidDraw);
//  6. the kept counts are those of the archive (ArchiveCounts::Count).
//
// The archive need not begin with the game's first draw: `firstIndex` is the schedule index
// (0 for draw 1, Saturday April 17, 1993) of Archive()[0], and every archive index i stands for the
// game's draw firstIndex + i + 1 held on DrawDate(firstIndex + i). Everything the views count
// (totalDraws, the ring, the spans) is over the draws held.
class DrawHistory {
public:
    // Builds the store from a chronological archive of at least 208 and at most 32767 valid
    // draws, the first of them the schedule's draw `firstIndex` (0 up to maxFirstDrawNumber - 1);
    // returns nothing otherwise. The ring is derived from the archive.
    static std::optional<DrawHistory> FromArchive(std::vector<Draw> archive, int firstIndex = 0);

    // The schedule index of the first draw held.
    int firstIndex() const { return m_firstIndex; }
    // The schedule index of archive index `index`: what DrawDate and the other calendar
    // functions take.
    int ScheduleIndex(int index) const { return m_firstIndex + index; }
    // The game's own number of archive index `index`, counted from 1 at April 17, 1993: the
    // number the user reads and the history file keeps.
    int DrawNumber(int index) const { return m_firstIndex + index + 1; }
    // The archive index of the game's draw `drawNumber`; out of 0..totalDraws - 1 when the
    // history does not hold it.
    int IndexOfDrawNumber(int drawNumber) const { return drawNumber - 1 - m_firstIndex; }

    std::uint8_t ringPosition() const { return m_ringPosition; }
    std::uint8_t ringCycles() const { return m_ringCycles; }
    std::int16_t totalDraws() const { return m_totalDraws; }

    // Ring slot 1..208.
    const Draw& RecentRing(int slot) const { return m_recentRing.at(slot); }
    // One draw of RecentDraws, record 1..209: 1 the oldest of the last 208 draws, 208 the
    // newest, 209 the blank record.
    const Draw& RecentDraw(int record) const { return m_recentDraws.at(record); }
    const std::vector<Draw>& Archive() const { return m_archive; }
    // The running totals of the archive, extended by every AppendDraw and ReplaceDraw.
    const ArchiveCounts& Counts() const { return m_counts; }

    // Derives totalDraws and RecentDraws 1..208 from the ring and clears the blank record.
    void RebuildRecentDraws();

    // Record k (1..208) of RecentDraws, its ring slot and its archive draw all become `draw`.
    // Refuses an invalid draw or record and changes nothing then.
    bool ReplaceDraw(int record, const Draw& draw);

    // Adds `draw` as the newest draw. Returns an empty string on success, else why it was
    // refused (an invalid draw, or a store that already holds 32767 draws); nothing changes
    // when it is refused.
    std::string AppendDraw(const Draw& draw);

    // Checks the six invariants; returns an empty string when they hold, else the first that
    // fails. Meant for tests and for checks after loading.
    std::string CheckInvariants() const;

    friend bool operator==(const DrawHistory& a, const DrawHistory& b)
    {
        return a.m_firstIndex == b.m_firstIndex && a.m_archive == b.m_archive;
    }

private:
    DrawHistory() = default;

    int m_firstIndex = 0;
    std::uint8_t m_ringPosition = 0;
    std::uint8_t m_ringCycles = 0;
    std::int16_t m_totalDraws = 0;
    std::array<Draw, ringSize + 1> m_recentRing {}; // slot 0 unused
    std::vector<Draw> m_archive;
    std::array<Draw, blankRecord + 1> m_recentDraws {}; // record 0 unused
    ArchiveCounts m_counts;
};

// The archive index of RecentDraws record `record` (1..209) in a history of `totalDraws` draws,
// as invariant 3 has it: record 208 is the newest draw, totalDraws - 1, and the blank record 209
// the next one, totalDraws.
inline int RecordArchiveIndex(int totalDraws, int record)
{
    return totalDraws - 209 + record;
}

// The built-in history of 371 draws, Saturday April 17, 1993 to Wednesday February 26, 1997.
DrawHistory BuiltInHistory();

// The built-in archive itself, in chronological order.
std::span<const Draw> BuiltInArchive();
