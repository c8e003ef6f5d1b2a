#pragma once

#include "draw_history.h"

#include <cstdint>

// Where a navigation command of the entry date window moves `entrySlot` (1..208 the last 208
// draws, 209 the next draw): idOneDrawBack and idOneDrawAhead step by one and stop at 1 and 209,
// idEightDrawsBack and idEightDrawsAhead move by eight and stop on those bounds,
// idLastEnteredDraw goes to 208, the last entered draw. The window has no other navigation; any
// other id leaves the slot as it is.
int MoveEntrySlot(int entrySlot, std::uint16_t id);

// The archive index of entry slot `entrySlot` when the date window opened on `entryTotalDraws`
// draws: slot 208 is the newest draw, totalDraws - 1, and slot 209 the next, totalDraws.
inline int EntrySlotDraw(int entryTotalDraws, int entrySlot)
{
    return RecordArchiveIndex(entryTotalDraws, entrySlot);
}
