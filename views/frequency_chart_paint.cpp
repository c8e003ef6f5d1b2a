#include "frequency_chart.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string>
#include <string_view>

namespace {

constexpr int baseLine = 355;

} // namespace

void PaintFrequencyChart(Canvas& canvas, const FrequencyChartResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and clear
    DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, Green); // horizontal axis

    DrawNumberLabels(canvas, Yellow); // number labels

    // Title and the span counted.
    SetTextColour(canvas, Navy);
    DrawWholeText(canvas, 50, 5, "Number of Times Numbers Drawn");
    DrawWholeText(canvas, 5, 395, "From:");
    DrawWholeText(canvas, 22, 415, "To:");
    SetTextColour(canvas, Blue);
    DrawWholeText(canvas, 51, 395, "Saturday April 17, 1993");
    DrawWholeText(canvas, 51, 415, result.spanCaption);

    DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, Green); // vertical axis

    // Value-axis marks, long and labelled at multiples of labelStep, and the base label.
    SetTextColour(canvas, Purple);
    for (const AxisMark& mark : result.axisMarks) {
        const int y = baseLine - mark.height;
        if (mark.labelled) {
            DrawWholeText(canvas, 3, 347 - mark.height, FormatNumber(mark.value, 4));
            DrawLine(canvas, 35, y, 39, y, PenStyle::Solid, 1, Purple);
        } else {
            DrawLine(canvas, 37, y, 39, y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawWholeText(canvas, 3, baseLine, FormatNumber(result.leastCount, 4));

    // Bars from 35 down to 1, so that a bar drawn later covers the guides of higher numbers.
    for (int number = 35; number >= 1; --number) {
        const int x = 16 * number + 49;
        const int height = result.barHeight[number];
        const int top = height == 0 ? baseLine + 1 : baseLine - height;
        DrawLine(canvas, x, baseLine, x, top, PenStyle::Solid, 3, Purple);
        if (result.drawCounts[number] != result.leastCount)
            DrawLine(canvas, 41, top, x, top, PenStyle::Dotted, 1, Magenta);
    }
}
