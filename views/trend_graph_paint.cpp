#include "trend_graph.h"

#include "canvas.h"
#include "format_number.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr int levelLine = 220;

// A guide's label at (x, y), moved left as far as it needs to end inside the frame: the signs of
// our font are wider than those the labels were placed for, and "+ 9" at x = 613 would paint
// over the frame's inner edge.
void Label(Canvas& canvas, int x, int y, std::string_view text)
{
    constexpr int insideFrame = 635;
    DrawWholeText(
        canvas, std::min(x, insideFrame - TextWidth(text, static_cast<int>(text.size()))), y, text);
}

} // namespace

void PaintTrendGraph(Canvas& canvas, const TrendGraphResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and clear

    // Headings, the span and its dates, the tested number.
    SetTextColour(canvas, Navy);
    DrawWholeText(canvas, 500, 5, "Tested Number:");
    DrawWholeText(canvas, 94, 5, "From:");
    DrawWholeText(canvas, 111, 20, "To:");
    SetTextColour(canvas, Purple);
    DrawWholeText(canvas, 10, 5, result.countText);
    DrawWholeText(canvas, 140, 5, result.selectedDateText);
    DrawWholeText(canvas, 140, 20, result.endDateText);
    SetTextColour(canvas, Blue);
    DrawWholeText(canvas, 610, 5, FormatNumber(result.testedNumber, 2));

    // The level line and the guides 18 pixels apart above and below it.
    DrawLine(canvas, 10, levelLine, 610, levelLine, PenStyle::Solid, 1, Blue);
    DrawWholeText(canvas, 624, 212, "0");
    for (int k = 1; k <= 9; ++k) {
        DrawLine(
            canvas, 8, levelLine + 18 * k, 610, levelLine + 18 * k, PenStyle::Dotted, 1, Yellow);
        DrawLine(
            canvas, 8, levelLine - 18 * k, 610, levelLine - 18 * k, PenStyle::Dotted, 1, Yellow);
        const std::string steps = FormatNumber(k, 2);
        Label(canvas, 613, 212 - 18 * k, '+' + steps);
        Label(canvas, 616, 212 + 18 * k, '-' + steps);
    }

    // The trend line, one segment per shown draw.
    for (std::size_t point = 1; point < result.points.size(); ++point) {
        const auto [fromX, fromY] = result.points[point - 1];
        const auto [toX, toY] = result.points[point];
        DrawLine(canvas, fromX, fromY, toX, toY, PenStyle::Solid, 4, Red);
    }
}
