#include "regression.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <string_view>

namespace {

// The colour of each span's row and line, by drawsToTest.
constexpr Colour spanColours[] = { Black, Blue, Green, Gray, Red, Magenta };

// Record i of the last 208 draws stands at the same x in every span.
int RecordX(int record)
{
    return 3 * record + 6;
}

} // namespace

void PaintRegression(Canvas& canvas, const RegressionResult& result)
{
    FillBox(canvas, 1, 1, 637, 439, 3, Red); // frame and background

    // Title, headings and the labels of the time axis.
    SetTextColour(canvas, Maroon);
    DrawWholeText(canvas, 230, 375, "Frequency and Regression Chart");
    SetTextColour(canvas, Navy);
    DrawWholeText(canvas, 10, 3, "Tested Draws");
    DrawWholeText(canvas, 7, 375, "<-208 Draws Back");
    DrawWholeText(canvas, 569, 375, "Present->");
    DrawWholeText(canvas, 500, 3, "Tested Number:");

    for (int record = 1; record <= 208; ++record) // one tick per draw
        DrawLine(canvas, RecordX(record), 368, RecordX(record), 371, PenStyle::Solid, 2, Navy);

    SetTextColour(canvas, Yellow);
    DrawText(canvas, 610, 3, FormatNumber(result.testedNumber, 2), 2);

    // A bar for every draw that holds the number.
    for (int record = 1; record <= 208; ++record) {
        if (result.drawnFlag[record])
            DrawLine(canvas, RecordX(record), 365, RecordX(record), 95, PenStyle::Solid, 2, Purple);
    }

    // One row of texts per span in the span's colour, then its regression line. The lines are
    // stacked at bases 34 pixels apart, so they show each span's tilt rather than its level.
    for (int span = 1; span <= 5; ++span) {
        const SpanRegression& row = result.spans[span];
        const SpanTexts texts = SpanFieldTexts(row);
        const int y = 15 * span + 3;
        SetTextColour(canvas, spanColours[span]);
        DrawWholeText(canvas, 10, y, SpanTitle(span));
        DrawWholeText(canvas, 280, y, "Cor=");
        DrawText(canvas, 310, y, texts.correlation, 8);
        DrawText(canvas, 370, y, texts.corPercent, 9);
        DrawWholeText(canvas, 130, y, "Reg.Factor=");
        DrawText(canvas, 205, y, texts.regFactor, 7);
        DrawWholeText(canvas, 470, y, "Freq=");
        DrawText(canvas, 510, y, texts.frequency, 6);
        DrawText(canvas, 570, y, "{14.29%}", 8); // five numbers of 35 are drawn: 1/7
        const int base = 365 - 34 * (span + 1);
        DrawLine(canvas, RecordX(row.first), base + row.lineRise, 629, base, PenStyle::Solid, 3,
            spanColours[span]);
    }
}
