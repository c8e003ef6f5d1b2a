#include "overdue.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string>

void PaintOverdue(Canvas& canvas, const OverdueResult& result)
{
    DrawBarChartFrame(canvas, Yellow); // frame, axes and number labels

    // The ratings 0..10 at 33 pixels each, a tick above every one but 0.
    SetTextColour(canvas, Navy);
    for (int rating = 0; rating <= 10; ++rating) {
        const int y = barBaseLine - 33 * rating;
        if (rating > 0)
            DrawLine(canvas, 36, y, 39, y, PenStyle::Solid, 1, Blue);
        DrawText(canvas, 18, 347 - 33 * rating, FormatNumber(rating, 2), 2);
    }

    // Bars from 35 down to 1, each with its level line one pixel above its top, so that a lower
    // number's bar drawn later covers the level lines it reaches.
    for (int number = 35; number >= 1; --number) {
        const int top = DrawBar(canvas, number, result.barHeight[number], Maroon);
        if (top < barBaseLine)
            DrawLine(canvas, 45, top - 1, BarX(number), top - 1, PenStyle::Dotted, 1, Magenta);
    }
}
