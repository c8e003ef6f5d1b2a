#include "conjunction.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string>

namespace {

constexpr int baseLine = 355;

constexpr const char* spanTitles[] = {
    "",
    "Past 208 Draws",
    "Past 104 Draws",
    "Past 52 Draws",
    "Past 26 Draws",
    "Past 13 Draws",
};

} // namespace

void PaintConjunction(Canvas& canvas, const ConjunctionResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and clear
    DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, Green); // base line

    // Number labels, the tested number's in yellow.
    DrawNumberLabels(canvas, Maroon, result.testedNumber, Yellow);

    DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, Green); // value axis

    if (result.drawsToTest >= 1 && result.drawsToTest <= 5) {
        SetTextColour(canvas, Maroon);
        DrawWholeText(canvas, 230, 5, spanTitles[result.drawsToTest]);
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
            DrawLine(canvas, 36, baseLine - y, 40, baseLine - y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawText(canvas, 8, 348, FormatNumber(result.countMin, 3), 3);

    // Bars from 35 down to 1, so that a bar drawn later covers the guides of higher numbers. A
    // least count shows as a stub on the base line, without a guide.
    for (int number = 35; number >= 1; --number) {
        if (number == result.testedNumber)
            continue;
        const int x = 16 * number + 49;
        const int height = (result.pairCount[number] - result.countMin) * result.scale;
        const int top = height == 0 ? baseLine + 1 : baseLine - height;
        DrawLine(canvas, x, baseLine, x, top, PenStyle::Solid, 3, Navy);
        if (result.pairCount[number] != result.countMin)
            DrawLine(canvas, 44, top, x, top, PenStyle::Dotted, 1, Magenta);
    }
}
