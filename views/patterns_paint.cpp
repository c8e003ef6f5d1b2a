#include "patterns.h"

#include "canvas.h"
#include "format_number.h"

#include <string>

namespace { } // namespace

void PaintPatterns(Canvas& canvas, const PatternsResult& result)
{
    FrameBox(canvas, 1, 1, 636, 438, 3, Violet); // outer frame

    // Time axis: one tick under each draw's column.
    for (int record = 1; record <= 208; ++record)
        DrawLine(canvas, 3 * record + 5, 357, 3 * record + 5, 363, PenStyle::Solid, 1, Maroon);

    // Axis labels and the caption of the tested number.
    SetTextColour(canvas, Navy);
    DrawWholeText(canvas, 7, 370, "<-208 Draws Back");
    DrawWholeText(canvas, 569, 370, "Present->");
    SetTextColour(canvas, Blue);
    DrawWholeText(canvas, 270, 370, "Past 208 Draws");
    SetTextColour(canvas, Maroon);
    DrawWholeText(canvas, 480, 10, "Indicated Number:");

    PaintPatternStrip(canvas, result);
}

void PaintPatternStrip(Canvas& canvas, const PatternsResult& result)
{
    // The tested number in three cells, " 7 " or "12 ".
    SetTextColour(canvas, Yellow);
    DrawText(canvas, 604, 10, FormatNumber(result.testedNumber, 2) + " ", 3);
    // One mark of 1 x 6 pixels in the number's row and the draw's column for every number drawn.
    for (int record = 1; record <= 208; ++record) {
        for (const std::uint8_t number : result.recentDraws[record].numbers) {
            const Colour colour = number == result.testedNumber ? Yellow : Purple;
            FillBox(canvas, 3 * record + 5, 9 * number + 28, 3 * record + 6, 9 * number + 34, 1,
                colour);
        }
    }
}
