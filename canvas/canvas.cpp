#include "canvas.h"

#include "glyphs.h"

#include <QImage>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

PixelRect Intersect(PixelRect a, PixelRect b)
{
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
}

// Rows at least this wide are copied from the first row of their area rather than filled.
constexpr int copiedRowWidth = 32;

// Fills the pixels x0..x1, y0..y1 (all included) with `pixel`, within the clip.
void FillPixels(Canvas& canvas, int x0, int y0, int x1, int y1, std::uint32_t pixel)
{
    const PixelRect area = Intersect({ x0, y0, x1 + 1, y1 + 1 }, canvas.clip());
    if (area.IsEmpty())
        return;
    const int width = area.right - area.left;
    if (width < copiedRowWidth) {
        for (int y = area.top; y < area.bottom; ++y) {
            std::uint32_t* row = canvas.Row(y);
            std::fill(row + area.left, row + area.right, pixel);
        }
        return;
    }
    // A wide area copies its first row into the others. The library's copy keeps its speed
    // wherever the linker places this code; a plain fill loop of one store per turn ran at
    // half speed when it happened to straddle a 64-byte line of code.
    const std::uint32_t* first = canvas.Row(area.top) + area.left;
    std::fill(canvas.Row(area.top) + area.left, canvas.Row(area.top) + area.right, pixel);
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(canvas.Row(y) + area.left, first, rowBytes);
}

void SetPixel(Canvas& canvas, int x, int y, std::uint32_t pixel)
{
    const PixelRect clip = canvas.clip();
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
        canvas.Row(y)[x] = pixel;
}

// The pixels a pen of `width` covers across its line: from `before` on one side of the
// geometric line to `after` on the other (a width-2 pen covers the line and the pixel before it).
struct PenSpread {
    int before;
    int after;
};

PenSpread SpreadOf(int width)
{
    const int before = width / 2;
    return { before, width - 1 - before };
}

// A line by Bresenham's walk. Width 1 leaves out the end point; a wider pen covers it and
// stamps a run of `width` pixels across the line's major direction at every step.
void WalkLine(
    Canvas& canvas, int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour)
{
    const std::uint32_t ink = ToQRgb(colour);
    const std::uint32_t gap = ToQRgb(canvas.textBackground);
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    const bool steep = -dy > dx;
    const PenSpread spread = SpreadOf(width);
    int error = dx + dy;
    int x = x1;
    int y = y1;
    for (int step = 0;; ++step) {
        const bool atEnd = x == x2 && y == y2;
        if (atEnd && width == 1)
            break;
        if (width == 1) {
            const bool inGap = style == PenStyle::Dotted && step % 2 == 1;
            SetPixel(canvas, x, y, inGap ? gap : ink);
        } else if (steep) {
            FillPixels(canvas, x - spread.before, y, x + spread.after, y, ink);
        } else {
            FillPixels(canvas, x, y - spread.before, x, y + spread.after, ink);
        }
        if (atEnd)
            break;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// The low `count` bits (0..maxGlyphAdvance) set.
std::uint64_t Bits(int count)
{
    return count >= 64 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << count) - 1;
}

// A dotted width-1 line that is horizontal or vertical: the pixels from (x1, y1) up to the end
// point, which is left out, alternately `colour` and the text background, starting with
// `colour`: the pixels WalkLine sets for such a line, without its walk and a clip test per pixel.
void DottedRun(Canvas& canvas, int x1, int y1, int x2, int y2, Colour colour)
{
    const std::uint32_t dot[2] = { ToQRgb(colour), ToQRgb(canvas.textBackground) };
    const PixelRect clip = canvas.clip();
    const bool across = y1 == y2; // horizontal
    const int start = across ? x1 : y1;
    const int end = across ? x2 : y2;
    const int fixed = across ? y1 : x1;
    const int fixedFirst = across ? clip.top : clip.left;
    const int fixedEnd = across ? clip.bottom : clip.right;
    if (fixed < fixedFirst || fixed >= fixedEnd)
        return;
    // Pixel k of the run (k = 0 .. length - 1) stands at start + direction * k; only the k
    // whose pixel falls in the clip are drawn.
    const int direction = end > start ? 1 : -1;
    const int length = std::abs(end - start);
    const int clipFirst = across ? clip.left : clip.top;
    const int clipEnd = across ? clip.right : clip.bottom;
    const int kFirst = std::max(0, direction > 0 ? clipFirst - start : start - (clipEnd - 1));
    const int kEnd = std::min(length, direction > 0 ? clipEnd - start : start - clipFirst + 1);
    if (across) {
        std::uint32_t* row = canvas.Row(fixed);
        for (int k = kFirst; k < kEnd; ++k)
            row[start + direction * k] = dot[k & 1];
    } else {
        for (int k = kFirst; k < kEnd; ++k)
            canvas.Row(start + direction * k)[fixed] = dot[k & 1];
    }
}

// A ring of `width` centred on the outline left..right, top..bottom (all included).
void Ring(Canvas& canvas, int left, int top, int right, int bottom, int width, Colour colour)
{
    const PenSpread spread = SpreadOf(width);
    const std::uint32_t ink = ToQRgb(colour);
    const int outerLeft = left - spread.before;
    const int outerRight = right + spread.after;
    FillPixels(canvas, outerLeft, top - spread.before, outerRight, top + spread.after, ink);
    FillPixels(canvas, outerLeft, bottom - spread.before, outerRight, bottom + spread.after, ink);
    FillPixels(canvas, outerLeft, top + spread.after + 1, left + spread.after,
        bottom - spread.before - 1, ink);
    FillPixels(canvas, right - spread.before, top + spread.after + 1, outerRight,
        bottom - spread.before - 1, ink);
}

} // namespace

Canvas::Canvas(QImage& image)
    : Canvas(image, { 0, 0, image.width(), image.height() })
{ }

Canvas::Canvas(QImage& image, PixelRect clip)
    : m_pixels(reinterpret_cast<std::uint32_t*>(image.bits()))
    , m_stride(image.bytesPerLine() / 4)
    , m_width(image.width())
    , m_height(image.height())
    , m_clip(Intersect(clip, { 0, 0, image.width(), image.height() }))
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
}

void DrawLine(
    Canvas& canvas, int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour)
{
    width = std::max(width, 1);
    const bool straight = x1 == x2 || y1 == y2;
    if (!straight) {
        WalkLine(canvas, x1, y1, x2, y2, style, width, colour);
        return;
    }
    if (width == 1 && style == PenStyle::Dotted) {
        DottedRun(canvas, x1, y1, x2, y2, colour);
        return;
    }
    // Horizontal and vertical lines, nearly all the views draw, are plain runs of pixels.
    const PenSpread spread = SpreadOf(width);
    int endX = x2;
    int endY = y2;
    if (width == 1) {
        if (x1 == x2 && y1 == y2)
            return;
        endX = x1 == x2 ? x2 : x2 + (x2 > x1 ? -1 : 1);
        endY = y1 == y2 ? y2 : y2 + (y2 > y1 ? -1 : 1);
    }
    const int left = std::min(x1, endX);
    const int right = std::max(x1, endX);
    const int top = std::min(y1, endY);
    const int bottom = std::max(y1, endY);
    if (x1 == x2)
        FillPixels(canvas, left - spread.before, top, right + spread.after, bottom, ToQRgb(colour));
    else
        FillPixels(canvas, left, top - spread.before, right, bottom + spread.after, ToQRgb(colour));
}

void FrameBox(Canvas& canvas, int left, int top, int right, int bottom, int width, Colour colour)
{
    Ring(canvas, std::min(left, right), std::min(top, bottom), std::max(left, right),
        std::max(top, bottom), std::max(width, 1), colour);
}

void FillBox(Canvas& canvas, int left, int top, int right, int bottom, int width, Colour colour)
{
    width = std::max(width, 1);
    const int outlineLeft = std::min(left, right);
    const int outlineTop = std::min(top, bottom);
    const int outlineRight = std::max(left, right) - 1;
    const int outlineBottom = std::max(top, bottom) - 1;
    const PenSpread spread = SpreadOf(width);
    FillPixels(canvas, outlineLeft + spread.after + 1, outlineTop + spread.after + 1,
        outlineRight - spread.before - 1, outlineBottom - spread.before - 1, ToQRgb(LightGray));
    Ring(canvas, outlineLeft, outlineTop, outlineRight, outlineBottom, width, colour);
}

void BlitLogo(Canvas& canvas, int x, int y, const QImage& bitmap)
{
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    const PixelRect area
        = Intersect({ x, y, x + source.width(), y + source.height() }, canvas.clip());
    for (int row = area.top; row < area.bottom; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constScanLine(row - y));
        std::copy(from + (area.left - x), from + (area.right - x), canvas.Row(row) + area.left);
    }
}

void DrawText(Canvas& canvas, int x, int y, std::string_view text, int count)
{
    const GlyphSet& glyphs = CanvasGlyphs();
    const std::uint32_t ink = ToQRgb(canvas.textColour);
    const PixelRect clip = canvas.clip();
    const auto characters = std::min<std::size_t>(std::max(count, 0), text.size());
    // The cells are opaque: the text background goes under the whole text at once, then the
    // ink of each glyph over it, pixel by pixel only where a glyph has ink.
    const int textRight = x + TextWidth(text, static_cast<int>(characters));
    FillPixels(
        canvas, x, y, textRight - 1, y + glyphs.lineHeight - 1, ToQRgb(canvas.textBackground));
    const int rowFirst = std::max(y, clip.top);
    const int rowEnd = std::min(y + glyphs.lineHeight, clip.bottom);
    int cellLeft = x;
    for (std::size_t index = 0; index < characters && cellLeft < clip.right; ++index) {
        const Glyph& glyph = glyphs.Of(text[index]);
        const int columnFirst = std::max(cellLeft, clip.left);
        const int columnEnd = std::min(cellLeft + glyph.advance, clip.right);
        if (columnFirst < columnEnd) {
            // The columns of the cell inside the clip, as bits of a glyph row.
            const std::uint64_t visible
                = Bits(columnEnd - cellLeft) & ~Bits(columnFirst - cellLeft);
            for (int row = rowFirst; row < rowEnd; ++row) {
                std::uint32_t* pixels = canvas.Row(row);
                for (std::uint64_t bits
                     = glyph.inkRows[static_cast<std::size_t>(row - y)] & visible;
                     bits != 0; bits &= bits - 1)
                    pixels[cellLeft + std::countr_zero(bits)] = ink;
            }
        }
        cellLeft += glyph.advance;
    }
}

void DrawWholeText(Canvas& canvas, int x, int y, std::string_view text)
{
    DrawText(canvas, x, y, text, static_cast<int>(text.size()));
}

void SetTextColour(Canvas& canvas, Colour colour)
{
    canvas.textColour = colour;
}

int TextWidth(std::string_view text, int count)
{
    const GlyphSet& glyphs = CanvasGlyphs();
    const auto characters = std::min<std::size_t>(std::max(count, 0), text.size());
    int width = 0;
    for (std::size_t index = 0; index < characters; ++index)
        width += glyphs.Of(text[index]).advance;
    return width;
}

int TextLineHeight()
{
    return CanvasGlyphs().lineHeight;
}
