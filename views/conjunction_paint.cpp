#include "conjunction.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string>

void PaintConjunction(Canvas& canvas, const ConjunctionResult& result)
{
    // Frame, axes and number labels, the tested number's in yellow.
    DrawBarChartFrame(canvas, Maroon, result.testedNumber, Yellow);

    if (const std::string title = SpanTitle(result.drawsToTest); !title.empty()) {
        SetTextColour(canvas, Maroon);
        DrawWholeText(canvas, 230, 5, title);
    }

    // The tested number and how often it was drawn, with their captions.
    SetTextColour(canvas, Yellow);
    DrawText(canvas, 480, 5, FormatNumber(result.testedNumber, 2), 2);
    DrawText(canvas, 558, 5, FormatNumber(result.drawnCount, 3), 3);
    SetTextColour(canvas, Purple);
    DrawWholeText(canvas, 420, 5, "Number:");
    DrawWholeText(canvas, 510, 5, "Drawn:");
    DrawWholeText(canvas, 590, 5, result.drawnCount == 1 ? "Time" : "Times");

    // Value-axis labels with their ticks at counts divisible by labelStep, then the base label.
    for (int step = 1; step * result.scale < 360; ++step) {
        const int y = step * result.scale;
        const int value = result.countMin + step;
        if (value % result.labelStep == 0 && y < 340) {
            DrawText(canvas, 8, 347 - y, FormatNumber(value, 3), 3);
            DrawLine(canvas, 36, barBaseLine - y, 40, barBaseLine - y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawText(canvas, 8, 348, FormatNumber(result.countMin, 3), 3);

    // Bars from 35 down to 1, so that a bar drawn later covers the guides of higher numbers. A
    // least count shows as a stub on the base line, without a guide.
    for (int number = 35; number >= 1; --number) {
        if (number == result.testedNumber)
            continue;
        const int height = (result.pairCount[number] - result.countMin) * result.scale;
        const int top = DrawBar(canvas, number, height, Navy);
        if (result.pairCount[number] != result.countMin)
            DrawLine(canvas, 44, top, BarX(number), top, PenStyle::Dotted, 1, Magenta);
    }
}
