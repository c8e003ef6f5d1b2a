/*
 * Asks Qt to round the screens' scale down, then resizes the application font to suit 96 dots per
 * inch.
 */
#include "display_scale.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

namespace {

constexpr qreal layoutDotsPerInch = 96;

} // namespace

void UseWholeScaleFactors()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

void SizeTextForWholeScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const qreal dotsPerInch = screen->logicalDotsPerInchY();
    QFont font = QApplication::font();
    // A font sized in pixels has point size -1 and is left alone.
    if (dotsPerInch <= 0 || qFuzzyCompare(dotsPerInch, layoutDotsPerInch) || font.pointSizeF() <= 0)
        return;
    // At 144 dots per inch, 12 points become 12 * 96 / 144 = 8.
    font.setPointSizeF(font.pointSizeF() * layoutDotsPerInch / dotsPerInch);
    QApplication::setFont(font);
}
