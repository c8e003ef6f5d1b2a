#include "selection_moves.h"

#include "command_ids.h"
#include "draw_history.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int firstSlot = 1;
constexpr int lastEnteredSlot = 208;
constexpr int nextDrawSlot = 209;

// The length of a "Go Back" or "Go Forward" move: 100, 200, 500 or 1000 draws.
int MenuMoveLength(int item)
{
    constexpr int lengths[] = { 100, 200, 500, 1000 };
    return lengths[item];
}

} // namespace

int MoveArchiveSelection(int selectedDraw, int totalDraws, std::uint16_t id)
{
    const int newest = totalDraws - 1;
    switch (id) {
    case idOneDrawBack:
        return selectedDraw > 0 ? selectedDraw - 1 : selectedDraw;
    case idOneDrawAhead:
        return selectedDraw < newest ? selectedDraw + 1 : selectedDraw;
    case idEightDrawsBack:
        return std::max(selectedDraw - 8, 0);
    case idEightDrawsAhead:
        return std::min(selectedDraw + 8, newest);
    case idFirstEnteredDraw:
        return 0;
    case idLastEnteredDraw:
        return newest;
    default:
        break;
    }
    if (id >= cmFirstGoBack && id <= cmLastGoBack)
        return std::max(selectedDraw - MenuMoveLength(id - cmFirstGoBack), 0);
    if (id >= cmFirstGoForward && id <= cmLastGoForward)
        return std::min(selectedDraw + MenuMoveLength(id - cmFirstGoForward), newest);
    return selectedDraw;
}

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

int EntrySlotDraw(int entryTotalDraws, int entrySlot)
{
    return RecordArchiveIndex(entryTotalDraws, entrySlot);
}

EntryNumbers PickEntryNumber(const EntryNumbers& numbers, int number)
{
    EntryNumbers boxes = numbers;
    if (number >= 1 && number <= 35) {
        const auto picked = static_cast<std::uint8_t>(number);
        bool consumed = false;
        for (std::uint8_t& box : boxes) {
            if (box == picked) {
                box = 0;
                consumed = true;
            }
        }
        // With all five boxes full there is no place: a sixth number is refused.
        for (std::size_t place = 0; !consumed && place < boxes.size(); ++place) {
            if (boxes[place] == 0) {
                boxes[place] = picked;
                consumed = true;
            }
        }
    }
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i] > boxes[j])
                std::swap(boxes[i], boxes[j]);
        }
    }
    return boxes;
}
