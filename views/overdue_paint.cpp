#include "overdue.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string>

namespace {

constexpr int baseLine = 355;

} // namespace

void PaintOverdue(Canvas& canvas, const OverdueResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and background
    DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, Green); // number axis

    DrawNumberLabels(canvas, Yellow); // number labels

    DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, Green); // value axis

    // The ratings 0..10 at 33 pixels each, a tick above every one but 0.
    SetTextColour(canvas, Navy);
    for (int rating = 0; rating <= 10; ++rating) {
        const int y = baseLine - 33 * rating;
        if (rating > 0)
            DrawLine(canvas, 36, y, 39, y, PenStyle::Solid, 1, Blue);
        DrawText(canvas, 18, 347 - 33 * rating, FormatNumber(rating, 2), 2);
    }

    // Bars from 35 down to 1, each with its level line one pixel above its top, so that a lower
    // number's bar drawn later covers the level lines it reaches.
    for (int number = 35; number >= 1; --number) {
        const int x = 16 * number + 49;
        const int height = result.barHeight[number];
        const int top = height == 0 ? baseLine + 1 : baseLine - height;
        DrawLine(canvas, x, baseLine, x, top, PenStyle::Solid, 3, Maroon);
        if (top < baseLine)
            DrawLine(canvas, 45, top - 1, x, top - 1, PenStyle::Dotted, 1, Magenta);
    }
}
