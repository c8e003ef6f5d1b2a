#include "glyphs.h"

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// 12 pixels gives 7-pixel digits and a 14-pixel line: the layouts of the views count on digit
// cells of about 8 pixels and lines of at most 15 (the regression rows stand 15 pixels apart).
constexpr int fontPixelSize = 12;

// The font comes from the program's own resources, never from the fonts installed on the
// machine, which could differ from one desktop to the next.
QRawFont LoadCanvasFont()
{
    QFile file(QStringLiteral(":/fonts/canvas.ttf"));
    QRawFont font;
    if (file.open(QIODevice::ReadOnly))
        font.loadFromData(file.readAll(), fontPixelSize, QFont::PreferFullHinting);
    if (!font.isValid()) {
        std::fputs("tallgrass: the built-in font could not be loaded\n", stderr);
        std::abort();
    }
    return font;
}

int RoundedAdvance(const QRawFont& font, quint32 glyph)
{
    return static_cast<int>(std::lround(font.advancesForGlyphIndexes({ glyph }).front().x()));
}

GlyphSet RenderGlyphs()
{
    const QRawFont font = LoadCanvasFont();
    GlyphSet set;
    set.lineHeight = static_cast<int>(std::ceil(font.ascent() + font.descent()));
    const auto baseline = static_cast<qreal>(std::lround(font.ascent()));
    const int digitAdvance
        = RoundedAdvance(font, font.glyphIndexesForString(QStringLiteral("0")).front());

    for (int code = ' '; code < 127; ++code) {
        Glyph& glyph = set.glyphs[code];
        const QList<quint32> indexes = font.glyphIndexesForString(QString(QChar(code)));
        // A blank takes a digit's width, like a figure space, so that padding blanks keep
        // numbers right-aligned and erase exactly the digits they stand for.
        glyph.advance = code == ' ' || indexes.isEmpty() ? digitAdvance
                                                         : RoundedAdvance(font, indexes.front());
        if (glyph.advance > maxGlyphAdvance) {
            std::fputs(
                "tallgrass: the built-in font has a glyph too wide for the canvas\n", stderr);
            std::abort();
        }
        glyph.inkRows.assign(static_cast<std::size_t>(set.lineHeight), 0);
        if (code == ' ' || indexes.isEmpty())
            continue;

        QImage cell(glyph.advance, set.lineHeight, QImage::Format_RGB32);
        cell.fill(Qt::black);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({ indexes.front() });
        run.setPositions({ QPointF(0, baseline) });
        QPainter painter(&cell);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::white);
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.end();
        for (int y = 0; y < set.lineHeight; ++y) {
            for (int x = 0; x < glyph.advance; ++x) {
                if (qGreen(cell.pixel(x, y)) > 127)
                    glyph.inkRows[static_cast<std::size_t>(y)] |= std::uint64_t { 1 } << x;
            }
        }
    }
    return set;
}

} // namespace

const Glyph& GlyphSet::Of(char character) const
{
    const auto code = static_cast<unsigned char>(character);
    return code >= ' ' && code < 127 ? glyphs[code] : glyphs['?'];
}

const GlyphSet& CanvasGlyphs()
{
    static const GlyphSet set = RenderGlyphs();
    return set;
}
