#pragma once

// The histories that the save helper writes, round after round, shared by the helper and the
// tests that watch it: three sizes, from the smallest history to the store's limit, so that a
// kill finds the helper at every stage of writing a small or a large file. Rounds three apart
// hold the same history; any two rounds next to each other differ.
#include "draw_history.h"

#include <array>
#include <vector>

inline constexpr std::array<int, 3> saveRoundSizes { ringSize, 6000, maxTotalDraws };

inline DrawHistory SaveRoundHistory(int round)
{
    const int kind = round % static_cast<int>(saveRoundSizes.size());
    std::vector<Draw> archive;
    archive.reserve(saveRoundSizes[kind]);
    for (int index = 0; index < saveRoundSizes[kind]; ++index) {
        const int shift = (index * 7 + kind * 3) % 31;
        Draw draw;
        for (int place = 0; place < numbersPerDraw; ++place)
            draw.numbers[place] = static_cast<std::uint8_t>(1 + shift + place);
        archive.push_back(draw);
    }
    return *DrawHistory::FromArchive(std::move(archive));
}
