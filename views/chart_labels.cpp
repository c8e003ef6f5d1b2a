#include "chart_labels.h"

#include "canvas.h"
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
