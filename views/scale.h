#pragma once

#include <cstdint>

// Pixels per unit of a bar chart `height` pixels tall over a value range of `range`:
// trunc(height / range), at least 1. A range of 0 (every value equal) gives `height`, so that
// one unit fills the chart rather than dividing by zero.
std::int16_t BarScale(int height, int range);

// A real pixel position or length becomes a pixel by truncation toward zero, never by rounding.
std::int16_t TruncatePixel(double value);
