#include "frequency.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string>

void PaintFrequency(Canvas& canvas, const FrequencyResult& result)
{
    DrawBarChartFrame(canvas, Yellow); // frame, axes and number labels

    if (const std::string title = SpanTitle(result.drawsToTest); !title.empty()) {
        SetTextColour(canvas, Maroon);
        DrawWholeText(canvas, 500, 5, title);
    }

    // Value-axis ticks up to the top of the chart, long and labelled at multiples of labelStep.
    SetTextColour(canvas, Navy);
    for (int step = 1; step * result.pixelsPerDraw < 335; ++step) {
        const int y = step * result.pixelsPerDraw;
        const int value = result.leastCount + step;
        if (value % result.labelStep == 0) {
            DrawText(canvas, 8, 347 - y, FormatNumber(value, 3), 3);
            DrawLine(canvas, 35, barBaseLine - y, 39, barBaseLine - y, PenStyle::Solid, 1, Purple);
        } else {
            DrawLine(canvas, 37, barBaseLine - y, 39, barBaseLine - y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawText(canvas, 8, 350, FormatNumber(result.leastCount, 3), 3); // base label

    // Bars from 35 down to 1, so that a bar drawn later covers the guides of higher numbers.
    for (int number = 35; number >= 1; --number) {
        const int height = (result.drawCounts[number] - result.leastCount) * result.pixelsPerDraw;
        const int top = DrawBar(canvas, number, height, Purple);
        if (result.drawCounts[number] != result.leastCount)
            DrawLine(canvas, 41, top, BarX(number), top, PenStyle::Dotted, 1, Magenta);
    }
}
