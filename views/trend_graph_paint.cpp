#include "trend_graph.h"

#include "canvas.h"
#include "format_number.h"

#include <string>
#include <string_view>

namespace {

constexpr int levelLine = 220;

void Text(Canvas& canvas, int x, int y, std::string_view text)
{
    DrawText(canvas, x, y, text, static_cast<int>(text.size()));
}

} // namespace

void PaintTrendGraph(Canvas& canvas, const TrendGraphResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and clear

    // Headings, the span and its dates, the tested number.
    SetTextColour(canvas, Navy);
    Text(canvas, 500, 5, "Tested Number:");
    Text(canvas, 94, 5, "From:");
    Text(canvas, 111, 20, "To:");
    SetTextColour(canvas, Purple);
    Text(canvas, 10, 5, result.countText);
    Text(canvas, 140, 5, result.selectedDateText);
    Text(canvas, 140, 20, result.endDateText);
    SetTextColour(canvas, Blue);
    Text(canvas, 610, 5, FormatNumber(result.testedNumber, 2));

    // The level line and the guides 18 pixels apart above and below it.
    DrawLine(canvas, 10, levelLine, 610, levelLine, PenStyle::Solid, 1, Blue);
    Text(canvas, 624, 212, "0");
    for (int k = 1; k <= 9; ++k) {
        DrawLine(
            canvas, 8, levelLine + 18 * k, 610, levelLine + 18 * k, PenStyle::Dotted, 1, Yellow);
        DrawLine(
            canvas, 8, levelLine - 18 * k, 610, levelLine - 18 * k, PenStyle::Dotted, 1, Yellow);
        const std::string steps = FormatNumber(k, 2);
        Text(canvas, 613, 212 - 18 * k, '+' + steps);
        Text(canvas, 616, 212 + 18 * k, '-' + steps);
    }

    // The trend line, one segment per shown draw.
    for (std::size_t point = 1; point < result.points.size(); ++point) {
        const auto [fromX, fromY] = result.points[point - 1];
        const auto [toX, toY] = result.points[point];
        DrawLine(canvas, fromX, fromY, toX, toY, PenStyle::Solid, 4, Red);
    }
}
