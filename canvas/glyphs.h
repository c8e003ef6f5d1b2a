#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The text font, rendered once without antialiasing into one bit per pixel. Each glyph is a
// cell `advance` pixels wide and `lineHeight` high; ink outside the cell is cut off, so a text
// never draws outside the cells it owns.
struct Glyph {
    int advance = 0; // at most maxGlyphAdvance
    // lineHeight rows, top first; bit i of a row is set where column i takes the text colour.
    std::vector<std::uint64_t> inkRows;
};

inline constexpr int maxGlyphAdvance = 64;

struct GlyphSet {
    int lineHeight = 0;
    std::array<Glyph, 128> glyphs; // printable ASCII; every other character draws as '?'

    const Glyph& Of(char character) const;
};

// The glyphs of the bundled font at its one size. Needs a QGuiApplication; built on first use.
const GlyphSet& CanvasGlyphs();
