#include "draw_history.h"

#include <algorithm>

namespace {

// Ring slot (1..208) that holds RecentDraws record k (1..208).
int SlotOfRecord(int ringPosition, int record)
{
    return (ringPosition + record - 1) % ringSize + 1;
}

} // namespace

std::optional<DrawHistory> DrawHistory::FromArchive(std::vector<Draw> archive, int firstIndex)
{
    const auto total = static_cast<int>(archive.size());
    if (total < ringSize || total > maxTotalDraws)
        return std::nullopt;
    if (firstIndex < 0 || firstIndex >= maxFirstDrawNumber)
        return std::nullopt;
    if (!std::all_of(archive.begin(), archive.end(), IsValidDraw))
        return std::nullopt;

    DrawHistory history;
    history.m_firstIndex = firstIndex;
    history.m_ringPosition = static_cast<std::uint8_t>((total - 1) % ringSize + 1);
    history.m_ringCycles = static_cast<std::uint8_t>((total - history.m_ringPosition) / ringSize);
    // The draw with archive index i sits in slot (i mod 208) + 1: the ring is the archive laid
    // round a circle of 208 slots, so its last 208 draws fill it completely.
    for (int index = total - ringSize; index < total; ++index)
        history.m_recentRing[index % ringSize + 1] = archive[index];
    history.m_counts = ArchiveCounts::Count(archive);
    history.m_archive = std::move(archive);
    history.RebuildRecentDraws();
    return history;
}

void DrawHistory::RebuildRecentDraws()
{
    m_totalDraws = static_cast<std::int16_t>(m_ringCycles * ringSize + m_ringPosition);
    int cursor = m_ringPosition;
    for (int record = 1; record <= ringSize; ++record) {
        cursor = cursor == ringSize ? 1 : cursor + 1;
        m_recentDraws[record] = m_recentRing[cursor];
    }
    m_recentDraws[blankRecord] = Draw {};
}

bool DrawHistory::ReplaceDraw(int record, const Draw& draw)
{
    if (record < 1 || record > ringSize || !IsValidDraw(draw))
        return false;
    m_recentDraws[record] = draw;
    m_recentRing[SlotOfRecord(m_ringPosition, record)] = draw;
    Draw& archived = m_archive[m_totalDraws - blankRecord + record];
    m_counts.Replace(m_totalDraws - blankRecord + record, archived, draw);
    archived = draw;
    return true;
}

std::string DrawHistory::AppendDraw(const Draw& draw)
{
    if (!IsValidDraw(draw))
        return "the draw must hold five distinct numbers from 1 to 35";
    if (m_totalDraws >= maxTotalDraws)
        return "the history already holds " + std::to_string(maxTotalDraws)
            + " draws, the most it can keep";
    m_counts.Append(draw, static_cast<int>(m_archive.size()));
    m_archive.push_back(draw);
    if (m_ringPosition == ringSize) {
        m_ringPosition = 1;
        ++m_ringCycles;
    } else {
        ++m_ringPosition;
    }
    m_recentRing[m_ringPosition] = draw;
    RebuildRecentDraws();
    return {};
}

std::string DrawHistory::CheckInvariants() const
{
    const int total = m_totalDraws;
    if (total != m_ringCycles * ringSize + m_ringPosition)
        return "totalDraws differs from ringCycles * 208 + ringPosition";
    if (total < ringSize || total != static_cast<int>(m_archive.size()))
        return "totalDraws does not match a full ring and the archive";
    for (int slot = 1; slot <= ringSize; ++slot) {
        const int index = total - 1 - ((m_ringPosition - slot) % ringSize + ringSize) % ringSize;
        if (m_recentRing[slot] != m_archive[index])
            return "ring slot " + std::to_string(slot) + " differs from the archive";
    }
    for (int record = 1; record <= ringSize; ++record) {
        if (m_recentDraws[record] != m_archive[total - blankRecord + record])
            return "RecentDraws record " + std::to_string(record) + " differs from the archive";
    }
    if (m_recentDraws[blankRecord] != Draw {})
        return "the blank record is not five zeros";
    for (std::size_t index = 0; index < m_archive.size(); ++index) {
        if (!IsValidDraw(m_archive[index]))
            return "archive draw " + std::to_string(index) + " is not a valid draw";
    }
    if (m_counts != ArchiveCounts::Count(m_archive))
        return "the kept counts differ from a count of the archive";
    return {};
}

DrawHistory BuiltInHistory()
{
    const std::span<const Draw> seed = BuiltInArchive();
    return *DrawHistory::FromArchive(std::vector<Draw>(seed.begin(), seed.end()));
}
