#include "skip_table.h"

#include "canvas.h"
#include "chart_labels.h"
#include "format_number.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// The title of span `drawsToTest` as the table shows it: a recent span's title right-aligned
// in 22 characters and followed by blanks to 32 characters from its start, which cover a longer
// title left by an earlier update; the span since the first draw after the room of its count.
std::string TableSpanTitle(int drawsToTest)
{
    if (drawsToTest == 6)
        return "  Draws since April 17, 1993";
    const std::string title = SpanTitle(drawsToTest);
    if (title.empty())
        return {};
    return std::string(22 - title.size(), ' ') + title + std::string(32 - title.size(), ' ');
}

constexpr int captionX = 500; // "Tested Number:"
constexpr int testedNumberX = 610;
// The inner edge of the frame's right border (x = 636, 3 pixels wide).
constexpr int frameInnerRight = 635;

int CellX(int column)
{
    return 147 + 40 * column;
}

int CellY(int row)
{
    return 70 + 30 * row;
}

// A count stands at CellX. The cell holds three digits there and four within its rule on the
// right, which begins countRoomRight pixels on; a count of five digits (a history of many
// thousand draws that repeats a number often) moves left into the countRoomLeft pixels before
// CellX, so that it still ends inside the cell.
constexpr int countRoomLeft = 5;
constexpr int countRoomRight = 30;

// Draws as many characters of `text` from (x, y) as end left of `right`. With blanks as wide
// as digits, the full padding of the span titles would run over the caption "Tested Number:"
// and the padding of the tested number over the frame; the blanks that fit still cover every
// shorter text drawn there before.
void DrawTextBefore(Canvas& canvas, int x, int y, std::string_view text, int right)
{
    int count = static_cast<int>(text.size());
    while (count > 0 && x + TextWidth(text, count) > right)
        --count;
    DrawText(canvas, x, y, text, count);
}

} // namespace

void PaintSkipTable(Canvas& canvas, const SkipTableResult& result)
{
    FrameBox(canvas, 1, 1, 636, 438, 3, Red); // outer frame

    // Column headers (the units of the skip) and row labels (its tens; row 0 has none).
    SetTextColour(canvas, Black);
    for (int i = 0; i <= 9; ++i)
        DrawText(canvas, 156 + 40 * i, 40, std::to_string(i), 1);
    for (int i = 1; i <= 9; ++i)
        DrawText(canvas, 111, 70 + 30 * i, FormatNumber(10 * i, 2), 2);

    // The grid, then its red borders and rules over it.
    for (int i = 1; i <= 9; ++i)
        DrawLine(canvas, 102, 63 + 30 * i, 536, 63 + 30 * i, PenStyle::Solid, 2, Blue);
    for (int i = 1; i <= 9; ++i)
        DrawLine(canvas, 139 + 40 * i, 36, 139 + 40 * i, 360, PenStyle::Solid, 2, Blue);
    for (const int y : { 32, 62, 363 })
        DrawLine(canvas, 98, y, 539, y, PenStyle::Solid, 5, Red);
    for (const int x : { 98, 138, 539 })
        DrawLine(canvas, x, 35, x, 363, PenStyle::Solid, 5, Red);

    SetTextColour(canvas, Navy);
    DrawText(canvas, captionX, 7, "Tested Number:", 14);

    DrawSkipTable(canvas, result);
}

void DrawSkipTable(Canvas& canvas, const SkipTableResult& result)
{
    SetTextColour(canvas, Yellow);
    DrawTextBefore(
        canvas, testedNumberX, 7, FormatNumber(result.testedNumber, 2) + "  ", frameInnerRight);

    // The cells, row by row, each cleared over the whole place a count can take and then given
    // its count, if any.
    SetTextColour(canvas, Purple);
    for (int row = 0; row <= 9; ++row) {
        for (int column = 0; column <= 9; ++column) {
            const int x = CellX(column);
            const int y = CellY(row);
            FillBox(canvas, x - countRoomLeft, y, x + countRoomRight, y + TextLineHeight(), 1,
                LightGray);
            const int count = result.skipCounts[10 * row + column];
            if (count == 0)
                continue;
            const std::string text = FormatNumber(count, 3);
            const int width = TextWidth(text, static_cast<int>(text.size()));
            DrawText(canvas, std::min(x, x + countRoomRight - width), y, text,
                static_cast<int>(text.size()));
        }
    }

    // The span title; the span since the first draw puts the number of draws before it.
    SetTextColour(canvas, Blue);
    DrawText(canvas, 200, 7, "          ", 10);
    if (result.drawsToTest >= 1 && result.drawsToTest <= 6)
        DrawTextBefore(canvas, 240, 7, TableSpanTitle(result.drawsToTest), captionX);
    if (result.drawsToTest == 6) {
        const std::string count = FormatNumber(result.totalDraws, 0);
        SetTextColour(canvas, Yellow);
        DrawText(canvas, 200, 7, count, static_cast<int>(count.size()));
    }
}
