#include "calendar.h"

#include "canvas.h"
#include "format_number.h"
#include "selection.h"
#include "view_rows.h"

#include <string>
#include <string_view>

namespace {

// Draws as much of `text` from (x, y) as ends left of `right`. The page's texts are padded
// with blanks to erase longer ones drawn before; our blanks are as wide as digits, wider than
// the page was laid out for, so the padding of a day cell or of the caption would otherwise
// paint over the frame or grid line beside it. Only padding blanks are ever cut.
void TextWithin(Canvas& canvas, int x, int y, std::string_view text, int right)
{
    int count = static_cast<int>(text.size());
    while (count > 0 && x + TextWidth(text, count) > right)
        --count;
    DrawText(canvas, x, y, text, count);
}

// The prompt under the numbers and where it stands: the date window's row says it, and a
// second-level window in front of its date window shows that window's.
DatePromptRow PromptFor(int viewState)
{
    const auto view = static_cast<std::int16_t>(viewState);
    const ViewRow* row = FindViewRow(IsSecondLevelView(view) ? DateViewOf(view) : view);
    return row != nullptr ? row->prompt : DatePromptRow {};
}

} // namespace

void CalendarFrame(Canvas& canvas, int viewState)
{
    FrameBox(canvas, 1, 1, 636, 438, 3, Red); // around the client area
    FrameBox(canvas, 5, 5, 313, 434, 3, Magenta); // the calendar panel
    FrameBox(canvas, 313, 5, 632, 434, 3, Magenta); // the panel of the numbers

    SetTextColour(canvas, Navy);
    DrawWholeText(canvas, 340, 60, "Tallgrass Numbers Drawn on:");
    const DatePromptRow prompt = PromptFor(viewState);
    DrawWholeText(canvas, prompt.x, 276, prompt.text);

    // The grid, row by row from its top line, with the five number boxes drawn on the way.
    for (int a = -1; a <= 7; ++a) {
        if (a >= 0) {
            const bool outer = a == 0 || a == 7;
            DrawLine(canvas, 40 * a + 20, outer ? 14 : 50, 40 * a + 20, outer ? 301 : 300,
                PenStyle::Solid, 2, Blue);
        }
        if (a >= 1 && a <= 5)
            FrameBox(canvas, 55 * a + 290, 158, 55 * a + 325, 194, 3, Magenta);
        DrawLine(canvas, 21, 36 * a + 50, 300, 36 * a + 50, PenStyle::Solid, 2, Blue);
    }

    // Day names, three letters each, Sunday first.
    SetTextColour(canvas, Yellow);
    for (int a = 0; a <= 6; ++a)
        DrawText(canvas, 40 * a + 27, 60, dayNames[a], 3);
}

void CalendarPage(Canvas& canvas, const CalendarPageResult& page)
{
    SetTextColour(canvas, Yellow);
    TextWithin(canvas, 320, 96, page.pageCaption, 631); // inside the right panel
    SetTextColour(canvas, Black);
    TextWithin(canvas, 82, 24, page.monthTitle, 299); // left of the grid's right line

    // The day cells; every cell's frame is drawn, in LightGray where it is not the selected
    // day, which removes the highlight of an earlier page.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 7; ++c) {
            const int day = page.page.cells[r - 1][c - 1];
            const std::string cell = day == 0 ? "  " : FormatNumber(day, 2);
            FrameBox(canvas, 40 * c - 15, 36 * r + 55, 40 * c + 14, 36 * r + 80, 3,
                cell == page.dayText ? Red : LightGray);
            SetTextColour(canvas, Black);
            TextWithin(canvas, 40 * c - 12, 36 * r + 60, day == 0 ? "     " : ' ' + cell + ' ',
                40 * c + 13); // inside the cell's frame
        }
    }

    // The five numbers of the selected draw, one in each box.
    SetTextColour(canvas, Blue);
    for (int j = 1; j <= 5; ++j)
        TextWithin(canvas, 55 * j + 296, 168,
            ' ' + FormatNumber(page.shownDraw.numbers[j - 1], 2) + ' ',
            55 * j + 324); // inside box j
}
