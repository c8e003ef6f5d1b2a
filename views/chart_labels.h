#pragma once

#include "colours.h"

#include <string>

class Canvas;

// The base line of the bar charts over the numbers 1..35: a bar of height h stands on it and
// reaches up to barBaseLine - h.
inline constexpr int barBaseLine = 355;

// The x of number n's bar (1..35): 16n + 49.
constexpr int BarX(int number)
{
    return 16 * number + 49;
}

// The number labels under the bar charts: for n = 1..35 the first character of
// FormatNumber(n, 2) (a blank for 1..9) at (16n + 45, 363) above the second at (16n + 45, 376),
// each with count 1, in `colour`, and number `highlighted` (if any, 1..35) in `highlightColour`.
void DrawNumberLabels(
    Canvas& canvas, Colour colour, int highlighted = 0, Colour highlightColour = Yellow);

// The frame of a bar chart over the numbers: the red frame that clears the client area, the
// green number axis at y = 357, the number labels (as DrawNumberLabels) and the green value axis
// at x = 40 from y = 5 down to the number axis.
void DrawBarChartFrame(
    Canvas& canvas, Colour labelColour, int highlighted = 0, Colour highlightColour = Yellow);

// Number `number`'s bar, 3 pixels wide, `height` pixels up from barBaseLine in `colour`. Returns
// its top: barBaseLine - height, or barBaseLine + 1 for a bar of height 0, which then leaves
// only the stub of the pen's width on the base line.
int DrawBar(Canvas& canvas, int number, int height, Colour colour);

// The title of recent span `drawsToTest` (a row of spanTable): "Past 208 Draws" .. "Past 13
// Draws" for rows 1..5, empty for any other row.
std::string SpanTitle(int drawsToTest);
