#pragma once

#include "selection.h"
#include "command_ids.h"
#include "draw.h"
#include "draw_calendar.h"
#include "draw_history.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Canvas;

// Everything the calendar page of a date window shows for the selected draw.
struct CalendarPageResult {
    std::int16_t selectedDraw = 0; // 0-based archive index
    DrawDateInfo date {};
    std::string dayText; // " 8", "17"
    std::string selectedDateText;
    std::string pageCaption;
    std::string spanCaption;
    std::string monthTitle;
    MonthPageInfo page; // the month of the selected date
    Draw shownDraw; // the five numbers in the boxes; five zeros for a draw not yet entered
};

// The page of draw `selectedDraw` (any archive index from 0 up, the next draw after the newest
// included) of a history whose first draw has schedule index `firstIndex`, with `shownDraw` in
// the number boxes. Pure.
CalendarPageResult AnalyzeCalendarPage(int selectedDraw, const Draw& shownDraw, int firstIndex = 0);

// The archive draw shown in the boxes for `selectedDraw`, or the blank draw of five zeros past
// the newest draw.
Draw ArchiveDrawOrBlank(const std::vector<Draw>& archive, int selectedDraw);

// The calendar cell (1..calendarCells, selection_moves.h, row by row from the top left) whose
// square of the grid holds client pixel (x, y), the grid lines on its top and left included;
// nothing outside the six rows of days. The date windows' picks (AnswerPick).
std::optional<std::int16_t> CalendarCellAt(int x, int y);

// The static part of a date window: frames, the grid with its number boxes and day names, and
// the prompt of the date window `viewState`, or of the date window behind the second-level
// window `viewState` (their rows, view_table.h); no prompt for another view.
void CalendarFrame(Canvas& canvas, int viewState);

// The changing part: the caption, the month title, the day cells with the selected day framed
// in Red, and the five numbers. Draws over an earlier page completely.
void CalendarPage(Canvas& canvas, const CalendarPageResult& page);

// What an archive date window (the frequency chart's, the trend graph's) shows for the
// selections: the page of selectedDraw with that draw in the boxes. Pure.
inline CalendarPageResult AnalyzeArchiveDateFor(
    const Selections& selections, const DrawHistory& history)
{
    return AnalyzeCalendarPage(selections.selectedDraw,
        ArchiveDrawOrBlank(history.Archive(), selections.selectedDraw), history.firstIndex());
}

// What the entry date window shows: the page of selectedDraw with the draw of entrySlot in the
// boxes, five zeros for the next draw. Pure.
inline CalendarPageResult AnalyzeEntryDateFor(
    const Selections& selections, const DrawHistory& history)
{
    return AnalyzeCalendarPage(
        selections.selectedDraw, history.RecentDraw(selections.entrySlot), history.firstIndex());
}
