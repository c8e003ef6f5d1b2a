#pragma once

#include "colours.h"

#include <cstdint>
#include <string_view>

class QImage;

// A rectangle of client pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The client area of every window: 640 x 440 pixels.
inline constexpr int clientWidth = 640;
inline constexpr int clientHeight = 440;

// What a repaint of the analysis area may change: everything above the row of buttons at
// y = 395, inside the outer frame.
inline constexpr PixelRect analysisArea { 3, 3, 637, 394 };

enum class PenStyle { Solid, Dotted };

// A drawing surface over the client-area image of one window (QImage::Format_RGB32). Every
// primitive draws straight into the image's pixels and is clipped to `clip`, which a paint after
// InvalidateAnalysisArea narrows to the analysis area. The canvas keeps the text colour and the
// text background (LightGray from the start), as the views expect from one drawing occasion.
class Canvas {
public:
    explicit Canvas(QImage& image);
    Canvas(QImage& image, PixelRect clip);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelRect clip() const { return m_clip; }

    Colour textColour = Black;
    Colour textBackground = LightGray;

    // Raw access for the primitives.
    std::uint32_t* Row(int y) const { return m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride; }

private:
    std::uint32_t* m_pixels;
    std::ptrdiff_t m_stride; // pixels per row
    int m_width;
    int m_height;
    PixelRect m_clip;
};

// A straight line from (x1, y1) to (x2, y2), centred on its geometric line. A width-1 line
// leaves out its end point, as raster lines do, so (x, 355)-(x, 356) sets (x, 355) alone; a wider
// line covers both ends. A dotted line (width 1) alternates one pixel of `colour` with one pixel
// of the text background.
void DrawLine(
    Canvas& canvas, int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour);

// The outline of the rectangle with corners (left, top) and (right, bottom), both included,
// drawn as four lines of `width` centred on it. The inside is not touched.
void FrameBox(Canvas& canvas, int left, int top, int right, int bottom, int width, Colour colour);

// The rectangle spanning left..right - 1 and top..bottom - 1: a border of `width` in `colour`
// centred on that outline, and a LightGray inside. Clears an area and frames it in one step.
void FillBox(Canvas& canvas, int left, int top, int right, int bottom, int width, Colour colour);

// Copies `bitmap` at its natural size with its top-left corner at (x, y).
void BlitLogo(Canvas& canvas, int x, int y, const QImage& bitmap);

// Draws the first `count` characters of `text` from the top-left corner (x, y) of the first
// character cell, in the text colour on an opaque text background. Blanks are as wide as digits,
// so right-aligned numbers line up and a text of blanks erases one of digits.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, int count);

// DrawText with the whole text: its length is the count.
void DrawWholeText(Canvas& canvas, int x, int y, std::string_view text);

// Sets the colour of the following texts of this drawing occasion.
void SetTextColour(Canvas& canvas, Colour colour);

// Width in pixels of the first `count` characters of `text`, and the height of a text line.
int TextWidth(std::string_view text, int count);
int TextLineHeight();
