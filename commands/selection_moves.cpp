#include "selection_moves.h"

#include "command_ids.h"
#include "draw_calendar.h"
#include "draw_history.h"
#include "typed_date.h"

#include <algorithm>
#include <utility>

using namespace std::chrono;

namespace {

constexpr int firstSlot = 1;
constexpr int lastEnteredSlot = 208;
constexpr int nextDrawSlot = 209;

// The length of a "Go Back" or "Go Forward" move: 100, 200, 500 or 1000 draws.
int MenuMoveLength(int item)
{
    constexpr int lengths[] = { 100, 200, 500, 1000 };
    return lengths[item];
}

} // namespace

int MoveArchiveSelection(int selectedDraw, int totalDraws, std::uint16_t id)
{
    const int newest = totalDraws - 1;
    switch (id) {
    case idOneDrawBack:
        return selectedDraw > 0 ? selectedDraw - 1 : selectedDraw;
    case idOneDrawAhead:
        return selectedDraw < newest ? selectedDraw + 1 : selectedDraw;
    case idEightDrawsBack:
        return std::max(selectedDraw - 8, 0);
    case idEightDrawsAhead:
        return std::min(selectedDraw + 8, newest);
    case idFirstEnteredDraw:
        return 0;
    case idLastEnteredDraw:
        return newest;
    default:
        break;
    }
    if (id >= cmFirstGoBack && id <= cmLastGoBack)
        return std::max(selectedDraw - MenuMoveLength(id - cmFirstGoBack), 0);
    if (id >= cmFirstGoForward && id <= cmLastGoForward)
        return std::min(selectedDraw + MenuMoveLength(id - cmFirstGoForward), newest);
    return selectedDraw;
}

int MoveEntrySlot(int entrySlot, std::uint16_t id)
{
    switch (id) {
    case idOneDrawBack:
        return entrySlot > firstSlot ? entrySlot - 1 : entrySlot;
    case idOneDrawAhead:
        return entrySlot < nextDrawSlot ? entrySlot + 1 : entrySlot;
    case idEightDrawsBack:
        return entrySlot > 8 ? entrySlot - 8 : firstSlot;
    case idEightDrawsAhead:
        return entrySlot < nextDrawSlot - 7 ? entrySlot + 8 : nextDrawSlot;
    case idLastEnteredDraw:
        return lastEnteredSlot;
    default:
        return entrySlot;
    }
}

int EntrySlotDraw(int entryTotalDraws, int entrySlot)
{
    return RecordArchiveIndex(entryTotalDraws, entrySlot);
}

void SelectEntrySlot(Selections& state, int entrySlot)
{
    state.entrySlot = static_cast<std::int16_t>(entrySlot);
    state.selectedDraw = static_cast<std::int16_t>(EntrySlotDraw(state.entryTotalDraws, entrySlot));
}

EntryNumbers PickEntryNumber(const EntryNumbers& numbers, int number)
{
    EntryNumbers boxes = numbers;
    if (number >= 1 && number <= 35) {
        const auto picked = static_cast<std::uint8_t>(number);
        bool consumed = false;
        for (std::uint8_t& box : boxes) {
            if (box == picked) {
                box = 0;
                consumed = true;
            }
        }
        // With all five boxes full there is no place: a sixth number is refused.
        for (std::size_t place = 0; !consumed && place < boxes.size(); ++place) {
            if (boxes[place] == 0) {
                boxes[place] = picked;
                consumed = true;
            }
        }
    }
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i] > boxes[j])
                std::swap(boxes[i], boxes[j]);
        }
    }
    return boxes;
}

DrawRange DateWindowRange(
    const Selections& state, const DrawHistory& history, std::int16_t dateView)
{
    if (dateView == viewEntryDate)
        return { EntrySlotDraw(state.entryTotalDraws, firstSlot),
            EntrySlotDraw(state.entryTotalDraws, nextDrawSlot) };
    return { 0, history.totalDraws() - 1 };
}

DateChoice ChooseDrawOfDate(const DrawHistory& history, DrawRange range, const year_month_day& date)
{
    const int firstIndex = history.firstIndex();
    if (!date.ok() || sys_days { date } < sys_days { DrawDate(firstIndex + range.first).date })
        return { DateFit::BeforeRange };
    if (sys_days { date } > sys_days { DrawDate(firstIndex + range.last).date })
        return { DateFit::AfterRange };
    // The range's first draw is on or before the date, and no two draws are more than a week
    // apart, so the walk back ends within seven days.
    for (sys_days day { date };; day -= days { 1 }) {
        if (const std::optional<int> scheduleIndex = DrawIndexOfDate(year_month_day { day }))
            return { day == sys_days { date } ? DateFit::Drawn : DateFit::DrawBefore,
                *scheduleIndex - firstIndex };
    }
}

std::string DateChoiceText(const DrawHistory& history, DrawRange range, const year_month_day& date,
    const DateChoice& choice)
{
    const auto drawText
        = [&history](int draw) { return LongDateText(DrawDate(history.ScheduleIndex(draw)).date); };
    const std::string runs
        = "the draws run from " + drawText(range.first) + " to " + drawText(range.last);
    switch (choice.fit) {
    case DateFit::Drawn:
        return {};
    case DateFit::DrawBefore:
        return "no draw on " + LongDateText(date) + ": the draw before it, " + drawText(choice.draw)
            + ", is shown";
    case DateFit::BeforeRange:
        return LongDateText(date) + " is before the first draw here: " + runs;
    case DateFit::AfterRange:
        return LongDateText(date) + " is after the last draw here: " + runs;
    }
    return {};
}

std::optional<int> CalendarCellDraw(
    const DrawHistory& history, DrawRange range, int shownDraw, int cell)
{
    if (cell < 1 || cell > calendarCells)
        return std::nullopt;
    const year_month_day shown = DrawDate(history.ScheduleIndex(shownDraw)).date;
    const MonthPageInfo page = MonthPage(
        static_cast<int>(shown.year()), static_cast<int>(static_cast<unsigned>(shown.month())));
    const int day = page.cells[static_cast<std::size_t>((cell - 1) / 7)]
                              [static_cast<std::size_t>((cell - 1) % 7)];
    if (day == 0)
        return std::nullopt;
    const std::optional<int> scheduleIndex = DrawIndexOfDate(
        shown.year() / shown.month() / std::chrono::day { static_cast<unsigned>(day) });
    if (!scheduleIndex)
        return std::nullopt;
    const int draw = *scheduleIndex - history.firstIndex();
    if (draw < range.first || draw > range.last)
        return std::nullopt;
    return draw;
}
