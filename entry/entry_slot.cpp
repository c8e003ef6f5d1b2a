#include "entry_slot.h"

#include "command_ids.h"

namespace {

constexpr int firstSlot = 1;
constexpr int lastEnteredSlot = 208;
constexpr int nextDrawSlot = 209;

} // namespace

int MoveEntrySlot(int entrySlot, std::uint16_t id)
{
    switch (id) {
    case idOneDrawBack:
        return entrySlot > firstSlot ? entrySlot - 1 : entrySlot;
    case idOneDrawAhead:
        return entrySlot < nextDrawSlot ? entrySlot + 1 : entrySlot;
    case idEightDrawsBack:
        return entrySlot > 8 ? entrySlot - 8 : firstSlot;
    case idEightDrawsAhead:
        return entrySlot < nextDrawSlot - 7 ? entrySlot + 8 : nextDrawSlot;
    case idLastEnteredDraw:
        return lastEnteredSlot;
    default:
        return entrySlot;
    }
}
