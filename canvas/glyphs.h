#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The text font, rendered once without antialiasing into one bit per pixel. Each glyph is a
// cell `advance` pixels wide and `lineHeight` high; ink outside the cell is cut off, so a text
// never draws outside the cells it owns.
struct Glyph {
    int advance = 0;
    std::vector<std::uint8_t>
        ink; // lineHeight rows of `advance` values, 1 where the text colour goes
};

struct GlyphSet {
    int lineHeight = 0;
    std::array<Glyph, 128> glyphs; // printable ASCII; every other character draws as '?'

    const Glyph& Of(char character) const;
};

// The glyphs of the bundled font at its one size. Needs a QGuiApplication; built on first use.
const GlyphSet& CanvasGlyphs();
