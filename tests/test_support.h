#pragma once

// Small helpers that many tests share: a view painted on a fresh client area, probes of its
// pixels, and tallgrass-cli run as a separate process.
#include "canvas.h"
#include "cli_run.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

// `result` painted by `paint` on a client area cleared to LightGray, as a window first shows it.
template <typename Result>
QImage PaintedClient(void (*paint)(Canvas&, const Result&), const Result& result)
{
    QImage image(clientWidth, clientHeight, QImage::Format_RGB32);
    image.fill(ToQRgb(LightGray));
    Canvas canvas(image);
    paint(canvas, result);
    return image;
}

// True when some pixel of `area` (QRect: right and bottom included) is `colour`.
inline bool HasColour(const QImage& image, const QRect& area, Colour colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == ToQRgb(colour))
                return true;
        }
    }
    return false;
}

// The same for a PixelRect (right and bottom excluded).
inline bool HasColour(const QImage& image, const PixelRect& area, Colour colour)
{
    return HasColour(
        image, QRect(area.left, area.top, area.right - area.left, area.bottom - area.top), colour);
}

// The first pixel that is no palette colour, as "(x, y)", or an empty string.
inline std::string NonPalettePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!IsPaletteColour(image.pixel(x, y)))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return {};
}

// True when the cells of `text` drawn at (x, y) in `colour` show exactly that text.
inline bool ShowsText(const QImage& image, int x, int y, const std::string& text, Colour colour)
{
    QImage reference(image.size(), QImage::Format_RGB32);
    reference.fill(ToQRgb(LightGray));
    Canvas canvas(reference);
    SetTextColour(canvas, colour);
    const int count = static_cast<int>(text.size());
    DrawText(canvas, x, y, text, count);
    const QRect cells(x, y, TextWidth(text, count), TextLineHeight());
    return image.copy(cells) == reference.copy(cells);
}
