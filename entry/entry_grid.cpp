#include "entry_grid.h"

#include "format_number.h"
#include "selection_moves.h"

#include <algorithm>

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

EntryGridResult EntryGridChange(const EntryNumbers& shown, const EntryNumbers& numbers)
{
    EntryGridResult result;
    result.entryNumbers = numbers;
    for (const std::uint8_t number : shown) {
        if (number != 0 && std::ranges::find(numbers, number) == numbers.end())
            result.deselected = number;
    }
    result.entryValid = IsEntryValid(numbers);
    return result;
}

std::string EntryBoxText(std::uint8_t value)
{
    return ' ' + FormatNumber(value, 2) + ' ';
}

std::optional<std::int16_t> EntryGridPickAt(int x, int y)
{
    if (!InEntryGridBand(x, y))
        return std::nullopt;
    return static_cast<std::int16_t>(EntryGridNumberAt(x, y));
}

GridPoint EntryGridCellCentre(int number)
{
    const int column = (number - 1) / rows;
    const int row = (number - 1) % rows;
    return { gridLeft + columnWidth * column + 18, gridTop + rowHeight * row + 18 };
}
