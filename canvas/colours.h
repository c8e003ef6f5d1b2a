#pragma once

#include <cstdint>

// The fifteen colours every view draws with.
enum Colour : std::uint8_t {
    Black,
    Navy,
    Blue,
    Green,
    Lime,
    Cyan,
    Maroon,
    Purple,
    Violet,
    Gray,
    LightGray,
    Red,
    Magenta,
    Orange,
    Yellow,
};

inline constexpr int colourCount = 15;

// The colour as an opaque 0xAARRGGBB value, the pixel format of the canvas image.
constexpr std::uint32_t ToQRgb(Colour colour)
{
    constexpr std::uint32_t rgb[colourCount] = {
        0x000000,
        0x00007f,
        0x0000ff,
        0x007f00,
        0x00ff00,
        0x00ffff,
        0x7f0000,
        0x7f007f,
        0x7f00ff,
        0x7f7f7f,
        0xc0c0c0,
        0xff0000,
        0xff00ff,
        0xff7f00,
        0xffff00,
    };
    return 0xff000000u | rgb[colour];
}

// True when `pixel` (0xAARRGGBB) is one of the fifteen colours.
constexpr bool IsPaletteColour(std::uint32_t pixel)
{
    for (int colour = 0; colour < colourCount; ++colour) {
        if (ToQRgb(static_cast<Colour>(colour)) == pixel)
            return true;
    }
    return false;
}
