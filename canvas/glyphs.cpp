#include "glyphs.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

// 12 pixels gives 7-pixel digits and a 14-pixel line: the layouts of the views count on digit
// cells of about 8 pixels and lines of at most 15 (the regression rows stand 15 pixels apart).
constexpr int fontPixelSize = 12;

QFont LoadCanvasFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/canvas.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fputs("tallgrass: the built-in font could not be loaded\n", stderr);
        std::abort();
    }
    QFont font(families.first());
    font.setPixelSize(fontPixelSize);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

GlyphSet RenderGlyphs()
{
    const QFont font = LoadCanvasFont();
    const QFontMetrics metrics(font);
    GlyphSet set;
    set.lineHeight = metrics.height();
    const int digitAdvance = metrics.horizontalAdvance(QLatin1Char('0'));

    for (int code = ' '; code < 127; ++code) {
        const QChar character(code);
        Glyph& glyph = set.glyphs[code];
        // A blank takes a digit's width, like a figure space, so that padding blanks keep
        // numbers right-aligned and erase exactly the digits they stand for.
        glyph.advance = code == ' ' ? digitAdvance : metrics.horizontalAdvance(character);
        glyph.ink.assign(static_cast<std::size_t>(glyph.advance) * set.lineHeight, 0);
        if (code == ' ')
            continue;

        QImage cell(glyph.advance, set.lineHeight, QImage::Format_RGB32);
        cell.fill(Qt::black);
        QPainter painter(&cell);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(0, metrics.ascent(), QString(character));
        painter.end();
        for (int y = 0; y < set.lineHeight; ++y) {
            for (int x = 0; x < glyph.advance; ++x)
                glyph.ink[static_cast<std::size_t>(y) * glyph.advance + x]
                    = qGreen(cell.pixel(x, y)) > 127;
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
