#pragma once

#include "draw.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Skips of 99 draws or more share the last bucket.
inline constexpr int skipBucketCount = 100;

// Running totals of an archive, kept up to date as draws are appended or replaced, so that the
// views that read the whole archive look their figures up instead of recounting 32767 draws at
// every paint.
//
// How often each number was drawn is kept at a checkpoint every 64 draws rather than after
// every draw: 513 checkpoints of 36 counts are 37 KB at the largest history where counts after
// every draw would be 2.3 MB in every copy of the history, and a count through any draw adds at
// most 63 draws to the checkpoint before it. Each number also keeps the archive indices of its
// drawings, which a replaced draw needs to find the drawings beside it, and how many of the
// skips between them (from the first draw on) fell in each bucket.
class ArchiveCounts {
public:
    static ArchiveCounts Count(std::span<const Draw> archive);

    // `draw` became the newest draw, archive index `index` (the old number of draws).
    void Append(const Draw& draw, int index);
    // Archive draw `index` changed from `before` to `after`.
    void Replace(int index, const Draw& before, const Draw& after);

    // How often each number was drawn in the first `drawCount` draws of `archive`, the archive
    // these counts were kept for; [0] unused.
    std::array<int, 36> NumberCounts(std::span<const Draw> archive, int drawCount) const;

    // The archive indices of the drawings of `number` (1..35), oldest first.
    const std::vector<std::int16_t>& Drawings(int number) const { return m_drawings.at(number); }

    // Skips between the drawings of `number` (1..35): the first drawing's from the first draw,
    // each later one's from the drawing before; [k] for skips of k draws, [99] for 99 or more.
    // The skip still running after the last drawing is not among them.
    const std::array<std::int32_t, skipBucketCount>& Skips(int number) const
    {
        return m_skips.at(number);
    }

    friend bool operator==(const ArchiveCounts&, const ArchiveCounts&) = default;

private:
    void AddDrawing(int number, int index);
    void RemoveDrawing(int number, int index);

    // m_checkpoints[c][n]: the drawings of n among the first c * 64 draws.
    std::vector<std::array<std::int16_t, 36>> m_checkpoints
        = std::vector<std::array<std::int16_t, 36>>(1);
    std::array<std::int16_t, 36> m_totals {}; // the drawings of each number among all draws
    std::array<std::vector<std::int16_t>, 36> m_drawings;
    std::array<std::array<std::int32_t, skipBucketCount>, 36> m_skips {};
};
