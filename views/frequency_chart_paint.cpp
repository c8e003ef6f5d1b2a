#include "frequency_chart.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string>
#include <string_view>

void PaintFrequencyChart(Canvas& canvas, const FrequencyChartResult& result)
{
    DrawBarChartFrame(canvas, Yellow); // frame, axes and number labels

    // Title and the span counted.
    SetTextColour(canvas, Navy);
    DrawWholeText(canvas, 50, 5, "Number of Times Numbers Drawn");
    DrawWholeText(canvas, 5, 395, "From:");
    DrawWholeText(canvas, 22, 415, "To:");
    SetTextColour(canvas, Blue);
    DrawWholeText(canvas, 51, 395, "Saturday April 17, 1993");
    DrawWholeText(canvas, 51, 415, result.spanCaption);

    // Value-axis marks, long and labelled at multiples of labelStep, and the base label.
    SetTextColour(canvas, Purple);
    for (const AxisMark& mark : result.axisMarks) {
        const int y = barBaseLine - mark.height;
        if (mark.labelled) {
            DrawWholeText(canvas, 3, 347 - mark.height, FormatNumber(mark.value, 4));
            DrawLine(canvas, 35, y, 39, y, PenStyle::Solid, 1, Purple);
        } else {
            DrawLine(canvas, 37, y, 39, y, PenStyle::Solid, 1, Purple);
        }
    }
    DrawWholeText(canvas, 3, barBaseLine, FormatNumber(result.leastCount, 4));

    // Bars from 35 down to 1, so that a bar drawn later covers the guides of higher numbers.
    for (int number = 35; number >= 1; --number) {
        const int top = DrawBar(canvas, number, result.barHeight[number], Purple);
        if (result.drawCounts[number] != result.leastCount)
            DrawLine(canvas, 41, top, BarX(number), top, PenStyle::Dotted, 1, Magenta);
    }
}
