#pragma once

#include "draw_history.h"

#include <vector>

// A history whose newest draws are `recent` (oldest first), after enough filler draws of
// 1 2 3 4 5 to fill the ring.
inline DrawHistory HistoryEndingWith(const std::vector<Draw>& recent, int totalDraws = 208)
{
    std::vector<Draw> archive(totalDraws - recent.size(), Draw { { 1, 2, 3, 4, 5 } });
    archive.insert(archive.end(), recent.begin(), recent.end());
    return *DrawHistory::FromArchive(std::move(archive));
}

// Count of draws among RecentDraws records first..208 that hold `number`.
inline int CountInRecent(const DrawHistory& history, int first, int number)
{
    int count = 0;
    for (int record = first; record <= 208; ++record) {
        for (const auto value : history.RecentDraw(record).numbers)
            count += value == number;
    }
    return count;
}
