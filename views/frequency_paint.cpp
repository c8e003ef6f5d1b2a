#include "frequency.h"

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

int BarX(int number)
{
    return 16 * number + 49;
}

} // namespace

void PaintFrequency(Canvas& canvas, const FrequencyResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and clear
    DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, Green); // horizontal axis

    DrawNumberLabels(canvas, Yellow); // number labels

    DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, Green); // vertical axis

    if (result.drawsToTest >= 1 && result.drawsToTest <= 5) {
        const std::string title = spanTitles[result.drawsToTest];
        SetTextColour(canvas, Maroon);
        DrawText(canvas, 500, 5, title, static_cast<int>(title.size()));
    }

    // Value-axis ticks up to the top of the chart, long and labelled at multiples of labelStep.
    SetTextColour(canvas, Navy);
    for (int step = 1; step * result.pixelsPerDraw < 335; ++step) {
        const int y = step * result.pixelsPerDraw;
        const int value = result.leastCount + step;
        if (value % result.labelStep == 0) {
            DrawText(canvas, 8, 347 - y, FormatNumber(value, 3), 3);
            DrawLine(canvas, 35, baseLine - y, 39, baseLine - y, PenStyle::Solid, 1, Purple);
        } else {
            DrawLine(canvas, 37, baseLine - y, 39, baseLine - y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawText(canvas, 8, 350, FormatNumber(result.leastCount, 3), 3); // base label

    // Bars from 35 down to 1, so that a bar drawn later covers the guides of higher numbers.
    for (int number = 35; number >= 1; --number) {
        const int x = BarX(number);
        const int height = (result.drawCounts[number] - result.leastCount) * result.pixelsPerDraw;
        const int top = height == 0 ? baseLine + 1 : baseLine - height;
        DrawLine(canvas, x, baseLine, x, top, PenStyle::Solid, 3, Purple);
        if (result.drawCounts[number] != result.leastCount)
            DrawLine(canvas, 41, top, x, top, PenStyle::Dotted, 1, Magenta);
    }
}
