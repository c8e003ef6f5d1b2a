#include "entry_grid.h"

#include "canvas.h"
#include "format_number.h"

#include <algorithm>
#include <string_view>

namespace {

// Where the validity message stands.
constexpr int validX = 54;
constexpr int invalidX = 57;
constexpr int messageY = 114;

// The square inside the grid cell of `number` that marks it as chosen.
void NumberFrame(Canvas& canvas, int number, Colour colour)
{
    const int column = (number - 1) / 7;
    const int row = (number - 1) % 7;
    FrameBox(
        canvas, 80 + 41 * column, 146 + 39 * row, 106 + 41 * column, 172 + 39 * row, 4, colour);
}

} // namespace

void PaintEntryWindow(Canvas& canvas, std::string_view selectedDateText)
{
    FrameBox(canvas, 1, 1, 636, 438, 3, Red); // outer frame

    // Hint box beside the grid.
    FillBox(canvas, 355, 244, 630, 332, 5, Red);
    SetTextColour(canvas, Navy);
    DrawWholeText(canvas, 373, 260, "Use  Left Mouse Button  to  Select  or");
    DrawWholeText(canvas, 373, 280, "Deselect  Numbers.    Unwanted  Old");
    DrawWholeText(canvas, 373, 300, "Numbers Should be First Deselected.");

    // Heading and the date of the draw being entered.
    DrawWholeText(canvas, 41, 7, "Enter New Data for:");
    SetTextColour(canvas, Yellow);
    DrawWholeText(canvas, 80, 33, selectedDateText);

    // The five boxes; their texts come with the grid update.
    for (int box = 1; box <= 5; ++box)
        FillBox(canvas, 52 * box, 67, 52 * box + 38, 103, 3, Red);

    // The grid: column c holds 7c + 1 .. 7c + 7 from top to bottom.
    SetTextColour(canvas, Navy);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 5; ++column) {
            FrameBox(canvas, 74 + 41 * column, 141 + 39 * row, 111 + 41 * column, 176 + 39 * row, 3,
                Navy);
            DrawText(
                canvas, 85 + 41 * column, 151 + 39 * row, FormatNumber(7 * column + row + 1, 2), 2);
        }
    }
}

void PaintEntryGrid(Canvas& canvas, const EntryGridResult& result)
{
    if (result.deselected != 0)
        NumberFrame(canvas, result.deselected, LightGray);

    SetTextColour(canvas, Blue); // box texts
    for (int box = 1; box <= 5; ++box)
        DrawText(canvas, 52 * box + 6, 77, EntryBoxText(result.entryNumbers[box - 1]), 4);

    for (const std::uint8_t number : result.entryNumbers) {
        if (number != 0)
            NumberFrame(canvas, number, Red);
    }

    // The two messages share a line. With our font the valid one reaches further right than the
    // invalid one, so the line is cleared first; else the end of the blue "Saved" would stay
    // behind the red message.
    constexpr std::string_view valid = entryValidText;
    constexpr std::string_view invalid = entryInvalidText;
    const int lineEnd = std::max(validX + TextWidth(valid, static_cast<int>(valid.size())),
        invalidX + TextWidth(invalid, static_cast<int>(invalid.size())));
    FillBox(canvas, validX, messageY, lineEnd, messageY + TextLineHeight(), 1, LightGray);
    if (result.entryValid) {
        SetTextColour(canvas, Blue);
        DrawWholeText(canvas, validX, messageY, valid);
    } else {
        SetTextColour(canvas, Red);
        DrawWholeText(canvas, invalidX, messageY, invalid);
    }
}
