#pragma once

#include "colours.h"

class Canvas;

// The number labels under the bar charts: for n = 1..35 the first character of
// FormatNumber(n, 2) (a blank for 1..9) at (16n + 45, 363) above the second at (16n + 45, 376),
// each with count 1, in `colour`, and number `highlighted` (if any, 1..35) in `highlightColour`.
void DrawNumberLabels(
    Canvas& canvas, Colour colour, int highlighted = 0, Colour highlightColour = Yellow);
