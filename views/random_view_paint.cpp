#include "random_view.h"

#include "canvas.h"

namespace {

struct BoxColours {
    Colour border;
    Colour digit;
};

constexpr BoxColours boxColours[] = {
    { Yellow, Blue },
    { Lime, Orange },
    { Cyan, Magenta },
    { Magenta, Yellow },
    { Red, Lime },
};

bool IsLit(int digit, int row, int column)
{
    return digitFont[digit][row][column] == '#';
}

// One cell of a block digit: ten one-pixel lines x - 3 .. x + 6, 20 pixels tall from `top`, so
// that the blocks of neighbouring rows overlap by one pixel.
void DrawBlock(Canvas& canvas, int x, int top, Colour colour)
{
    for (int line = x - 3; line <= x + 6; ++line)
        DrawLine(canvas, line, top, line, top + 20, PenStyle::Solid, 1, colour);
}

} // namespace

void PaintRandom(Canvas& canvas, const RandomResult& result)
{
    FrameBox(canvas, 1, 1, 636, 438, 3, Magenta); // outer frame

    for (int box = 0; box < 5; ++box) {
        const int v = box % 2 == 0 ? 0 : 198;
        const BoxColours& colours = boxColours[box];
        // The box, whose light gray inside clears the digits of an earlier set.
        FillBox(canvas, 120 * box + 18, v + 10, 120 * box + 140, v + 180, 5, colours.border);
        // The digits, tens in the left half (none for a one-digit number), units in the right.
        const int tens = result.tens[box];
        const int units = result.units[box];
        for (int row = 0; row < 7; ++row) {
            const int top = 19 * row + 28 + v;
            for (int column = 0; column < 3; ++column) {
                if (tens > 0 && IsLit(tens, row, column))
                    DrawBlock(canvas, 120 * box + 10 * column + 47, top, colours.digit);
                if (IsLit(units, row, column))
                    DrawBlock(canvas, 120 * box + 10 * column + 90, top, colours.digit);
            }
        }
    }
}
