#include "entry_grid.h"

#include "format_number.h"

#include <utility>

namespace {

constexpr int gridLeft = 74;
constexpr int gridTop = 140;
constexpr int columnWidth = 41;
constexpr int rowHeight = 39;
constexpr int columns = 5;
constexpr int rows = 7;

} // namespace

bool InEntryGridBand(int x, int y)
{
    return x >= 74 && x <= 279 && y >= 143 && y <= 410;
}

int EntryGridNumberAt(int x, int y)
{
    // The division below must not truncate a small negative offset up to column or row 0.
    if (x < gridLeft || y < gridTop)
        return 0;
    const int column = (x - gridLeft) / columnWidth;
    const int row = (y - gridTop) / rowHeight;
    if (column >= columns || row >= rows)
        return 0;
    return rows * column + row + 1;
}

bool IsEntryValid(const EntryNumbers& numbers)
{
    for (const std::uint8_t value : numbers) {
        if (value == 0)
            return false;
    }
    return true;
}

EntryGridResult UpdateEntryGrid(const EntryNumbers& numbers, int x, int y)
{
    EntryGridResult result;
    result.entryNumbers = numbers;
    EntryNumbers& boxes = result.entryNumbers;
    if (const int clicked = EntryGridNumberAt(x, y); clicked != 0) {
        const auto number = static_cast<std::uint8_t>(clicked);
        bool consumed = false;
        for (std::uint8_t& box : boxes) {
            if (box == number) {
                box = 0;
                result.deselected = number;
                consumed = true;
            }
        }
        // With all five boxes full there is no place: a sixth number is refused.
        for (std::size_t place = 0; !consumed && place < boxes.size(); ++place) {
            if (boxes[place] == 0) {
                boxes[place] = number;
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
    result.entryValid = IsEntryValid(boxes);
    return result;
}

std::string EntryBoxText(std::uint8_t value)
{
    return ' ' + FormatNumber(value, 2) + ' ';
}

GridPoint EntryGridCellCentre(int number)
{
    const int column = (number - 1) / rows;
    const int row = (number - 1) % rows;
    return { gridLeft + columnWidth * column + 18, gridTop + rowHeight * row + 18 };
}
