#include "regression.h"

#include <cmath>
#include <cstdio>

namespace {

// Spaces in front up to `width`; a longer text is left as it is.
std::string PadFront(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// A field is drawn with exactly its width: a longer text loses its last characters.
std::string Field(const std::string& text, int width)
{
    return text.substr(0, static_cast<std::size_t>(width));
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    double scale = 1;
    for (int place = 0; place < decimals; ++place)
        scale *= 10;
    // std::round takes halves away from zero, where printf would round them to even.
    const double units = std::round(std::fabs(value) * scale);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.0f", units);
    std::string text = buffer;
    if (static_cast<int>(text.size()) <= decimals)
        text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
    if (decimals > 0)
        text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    if (value < 0)
        text.insert(0, 1, '-');
    return text;
}

SpanTexts SpanFieldTexts(const SpanRegression& span)
{
    SpanTexts texts;
    texts.correlation
        = Field(PadFront(span.correlation ? FormatFixed(*span.correlation, 4) : "--.---", 8), 8);
    texts.corPercent = Field(
        "{" + (span.corPercent ? PadFront(FormatFixed(*span.corPercent, 3), 6) : "--.---") + "%}",
        9);
    texts.regFactor
        = Field(span.regFactor ? PadFront(FormatFixed(*span.regFactor, 2), 7) : " ---.--", 7);
    texts.frequency = Field(PadFront(FormatFixed(span.freqPercent, 2), 5) + "%", 6);
    return texts;
}
