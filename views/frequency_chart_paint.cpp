#include "frequency_chart.h"

#include "canvas.h"
#include "format_number.h"

#include <string>
#include <string_view>

namespace {

constexpr int baseLine = 355;

void Text(Canvas& canvas, int x, int y, std::string_view text)
{
    DrawText(canvas, x, y, text, static_cast<int>(text.size()));
}

} // namespace

void PaintFrequencyChart(Canvas& canvas, const FrequencyChartResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and clear
    DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, Green); // horizontal axis

    // Number labels, the tens digit (a blank for 1..9) above the units digit.
    SetTextColour(canvas, Yellow);
    for (int number = 1; number <= 35; ++number) {
        const std::string label = FormatNumber(number, 2);
        DrawText(canvas, 16 * number + 45, 363, label.substr(0, 1), 1);
        DrawText(canvas, 16 * number + 45, 376, label.substr(1, 1), 1);
    }

    // Title and the span counted.
    SetTextColour(canvas, Navy);
    Text(canvas, 50, 5, "Number of Times Numbers Drawn");
    Text(canvas, 5, 395, "From:");
    Text(canvas, 22, 415, "To:");
    SetTextColour(canvas, Blue);
    Text(canvas, 51, 395, "Saturday April 17, 1993");
    Text(canvas, 51, 415, result.spanCaption);

    DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, Green); // vertical axis

    // Value-axis marks, long and labelled at multiples of labelStep, and the base label.
    SetTextColour(canvas, Purple);
    for (const AxisMark& mark : result.axisMarks) {
        const int y = baseLine - mark.height;
        if (mark.labelled) {
            Text(canvas, 3, 347 - mark.height, FormatNumber(mark.value, 4));
            DrawLine(canvas, 35, y, 39, y, PenStyle::Solid, 1, Purple);
        } else {
            DrawLine(canvas, 37, y, 39, y, PenStyle::Solid, 1, Purple);
        }
    }
    Text(canvas, 3, baseLine, FormatNumber(result.leastCount, 4));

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
