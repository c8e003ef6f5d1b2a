#include "chart_labels.h"

#include "canvas.h"
#include "draw_history.h"
#include "format_number.h"

#include <string>

void DrawNumberLabels(Canvas& canvas, Colour colour, int highlighted, Colour highlightColour)
{
    for (int number = 1; number <= 35; ++number) {
        SetTextColour(canvas, number == highlighted ? highlightColour : colour);
        const std::string label = FormatNumber(number, 2);
        DrawText(canvas, 16 * number + 45, 363, label.substr(0, 1), 1);
        DrawText(canvas, 16 * number + 45, 376, label.substr(1, 1), 1);
    }
}

void DrawBarChartFrame(Canvas& canvas, Colour labelColour, int highlighted, Colour highlightColour)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and clear
    DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, Green); // number axis
    DrawNumberLabels(canvas, labelColour, highlighted, highlightColour);
    DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, Green); // value axis
}

int DrawBar(Canvas& canvas, int number, int height, Colour colour)
{
    const int x = BarX(number);
    const int top = height == 0 ? barBaseLine + 1 : barBaseLine - height;
    DrawLine(canvas, x, barBaseLine, x, top, PenStyle::Solid, 3, colour);
    return top;
}

std::string SpanTitle(int drawsToTest)
{
    if (drawsToTest < 1 || drawsToTest > 5)
        return {};
    return "Past " + std::to_string(spanTable[static_cast<std::size_t>(drawsToTest)].spanLength)
        + " Draws";
}
