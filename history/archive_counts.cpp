#include "archive_counts.h"

#include <algorithm>

namespace {

constexpr int checkpointStep = 64;

int SkipBucket(int skip)
{
    return std::min(skip, skipBucketCount - 1);
}

} // namespace

ArchiveCounts ArchiveCounts::Count(std::span<const Draw> archive)
{
    ArchiveCounts counts;
    counts.m_checkpoints.reserve(archive.size() / checkpointStep + 1);
    for (std::size_t index = 0; index < archive.size(); ++index)
        counts.Append(archive[index], static_cast<int>(index));
    return counts;
}

void ArchiveCounts::Append(const Draw& draw, int index)
{
    for (const std::uint8_t number : draw.numbers) {
        ++m_totals[number];
        std::vector<std::int16_t>& drawings = m_drawings[number];
        const int previous = drawings.empty() ? -1 : drawings.back();
        ++m_skips[number][SkipBucket(index - previous - 1)];
        drawings.push_back(static_cast<std::int16_t>(index));
    }
    if ((index + 1) % checkpointStep == 0)
        m_checkpoints.push_back(m_totals);
}

void ArchiveCounts::Replace(int index, const Draw& before, const Draw& after)
{
    const auto holds = [](const Draw& draw, std::uint8_t number) {
        return std::find(draw.numbers.begin(), draw.numbers.end(), number) != draw.numbers.end();
    };
    for (const std::uint8_t number : before.numbers) {
        if (!holds(after, number))
            RemoveDrawing(number, index);
    }
    for (const std::uint8_t number : after.numbers) {
        if (!holds(before, number))
            AddDrawing(number, index);
    }
}

void ArchiveCounts::AddDrawing(int number, int index)
{
    std::vector<std::int16_t>& drawings = m_drawings[number];
    const auto place = std::lower_bound(drawings.begin(), drawings.end(), index);
    const int previous = place == drawings.begin() ? -1 : *(place - 1);
    std::array<std::int32_t, skipBucketCount>& skips = m_skips[number];
    // The skip from the drawing before to the one after is cut in two at the new drawing.
    if (place != drawings.end()) {
        --skips[SkipBucket(*place - previous - 1)];
        ++skips[SkipBucket(*place - index - 1)];
    }
    ++skips[SkipBucket(index - previous - 1)];
    drawings.insert(place, static_cast<std::int16_t>(index));

    ++m_totals[number];
    for (std::size_t checkpoint = index / checkpointStep + 1; checkpoint < m_checkpoints.size();
         ++checkpoint)
        ++m_checkpoints[checkpoint][number];
}

void ArchiveCounts::RemoveDrawing(int number, int index)
{
    std::vector<std::int16_t>& drawings = m_drawings[number];
    const auto place = std::lower_bound(drawings.begin(), drawings.end(), index);
    const int previous = place == drawings.begin() ? -1 : *(place - 1);
    std::array<std::int32_t, skipBucketCount>& skips = m_skips[number];
    --skips[SkipBucket(index - previous - 1)];
    // The two skips on either side of the drawing become one.
    if (place + 1 != drawings.end()) {
        --skips[SkipBucket(*(place + 1) - index - 1)];
        ++skips[SkipBucket(*(place + 1) - previous - 1)];
    }
    drawings.erase(place);

    --m_totals[number];
    for (std::size_t checkpoint = index / checkpointStep + 1; checkpoint < m_checkpoints.size();
         ++checkpoint)
        --m_checkpoints[checkpoint][number];
}

std::array<int, 36> ArchiveCounts::NumberCounts(std::span<const Draw> archive, int drawCount) const
{
    const int checkpoint = drawCount / checkpointStep;
    std::array<int, 36> counts {};
    std::copy(
        m_checkpoints.at(checkpoint).begin(), m_checkpoints.at(checkpoint).end(), counts.begin());
    for (const Draw& draw : archive.subspan(checkpoint * checkpointStep,
             static_cast<std::size_t>(drawCount - checkpoint * checkpointStep))) {
        for (const std::uint8_t number : draw.numbers)
            ++counts[number];
    }
    return counts;
}
