#include "command_rules.h"

#include "command_ids.h"
#include "draw_history.h"
#include "resources.h"
#include "selection_moves.h"
#include "view_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr std::size_t historyItemCount = cmLastHistoryItem - cmFirstHistoryItem + 1;
constexpr std::size_t answerCount = cmLastAnswer - cmFirstAnswer + 1;

// The main window's About, its History and Answers items and the main menu's help items, one
// for each of its buttons.
constexpr auto mainWhileAnalysisOpen = [] {
    std::array<std::uint16_t, 1 + historyItemCount + answerCount + mainButtonCount> ids { cmAbout };
    std::size_t count = 1;
    for (std::uint16_t id = cmFirstHistoryItem; id <= cmLastHistoryItem; ++id)
        ids[count++] = id;
    for (std::uint16_t id = cmFirstAnswer; id <= cmLastAnswer; ++id)
        ids[count++] = id;
    for (const ViewRow& row : ViewRows()) {
        if (row.onMain.helpId != 0)
            ids[count++] = row.onMain.helpId;
    }
    return ids;
}();

// A date window's items greyed while its second-level window is open: its Go Back and Go
// Forward items, if its menu has them, and its help item.
template <std::int16_t dateView>
constexpr auto dateWindowItems = [] {
    constexpr const ViewMenuRow& menu = FindViewRow(dateView)->menu;
    constexpr bool goes = (menu.popups & popupGoBackAndForward) != 0;
    std::array<std::uint16_t, goes ? 9 : 1> ids {};
    std::size_t count = 0;
    if constexpr (goes) {
        for (const std::uint16_t id : { cmGoBack100, cmGoBack200, cmGoBack500, cmGoBack1000,
                 cmGoForward100, cmGoForward200, cmGoForward500, cmGoForward1000 })
            ids[count++] = id;
    }
    ids[count] = menu.helpId;
    return ids;
}();

// A date window, the second-level window it opens, and the items of the date window greyed
// while that one is open.
struct SecondLevelRoute {
    std::int16_t dateView;
    std::int16_t secondView;
    MenuItems greyed;
};

constexpr SecondLevelRoute secondLevelRoutes[] = {
    { viewChartDate, viewFrequencyChart, MenuItems::ChartDateWhileChartOpen },
    { viewEntryDate, viewEntry, MenuItems::EntryDateWhileEntryOpen },
    { viewGraphDate, viewTrendGraph, MenuItems::GraphDateWhileGraphOpen },
};

bool InRange(std::uint16_t id, std::uint16_t first, std::uint16_t last)
{
    return id >= first && id <= last;
}

// A help item of some window: a main-window button's in the main menu, or a window's own.
bool IsHelpCommand(std::uint16_t id)
{
    return id != 0 && std::ranges::any_of(ViewRows(), [id](const ViewRow& row) {
        return row.onMain.helpId == id || row.menu.helpId == id;
    });
}

// The commands a date window's view answers: its calendar buttons, Go Back and Go Forward.
bool IsDateNavigation(std::uint16_t id)
{
    return InRange(id, idFirstCalendarMove, idLastCalendarMove)
        || InRange(id, cmFirstGoBack, cmLastGoBack)
        || InRange(id, cmFirstGoForward, cmLastGoForward);
}

bool IsDateView(std::int16_t view)
{
    return std::ranges::any_of(secondLevelRoutes,
        [view](const SecondLevelRoute& route) { return route.dateView == view; });
}

CommandOutcome Answer(const Selections& state, Effect effect, std::uint16_t command = 0)
{
    return { state, effect, command, {} };
}

// After testedNumber or drawsToTest changed: the skipping habit table redraws its table at
// once, every other view repaints its analysis area.
CommandOutcome SelectionChanged(const Selections& state)
{
    return state.viewState == viewSkipTable ? Answer(state, Effect::DirectRedraw, cmDrawSkipTable)
                                            : Answer(state, Effect::RepaintAnalysisArea);
}

// What a first-level window starts from, as its row says: the views with a span show the last
// 208 draws, the frequency chart's date window the newest draw, the trend graph's the first, and
// the entry date window the last entered draw.
void StartFirstLevel(Selections& next, const DrawHistory& history)
{
    const ViewRow* row = FindViewRow(next.viewState);
    switch (row ? row->first : FirstSelection::None) {
    case FirstSelection::Span:
        next.drawsToTest = 1;
        break;
    case FirstSelection::NewestDraw:
        next.selectedDraw = static_cast<std::int16_t>(history.totalDraws() - 1);
        break;
    case FirstSelection::FirstDraw:
        next.selectedDraw = 0;
        break;
    case FirstSelection::LastEnteredSlot:
        next.entryTotalDraws = static_cast<std::int16_t>(history.totalDraws());
        SelectEntrySlot(next, ringSize);
        break;
    case FirstSelection::None:
        break;
    }
}

CommandOutcome OpenFirstLevel(
    const Selections& state, const DrawHistory& history, std::uint16_t buttonId)
{
    if (state.viewState != viewMain)
        return Answer(state, Effect::None);
    Selections next = state;
    next.viewState = FirstLevelViewOf(buttonId);
    StartFirstLevel(next, history);
    return { next, Effect::OpenFirstLevel, buttonId, { MenuItems::MainWhileAnalysisOpen, false } };
}

CommandOutcome LeaveFirstLevel(const Selections& state, std::int16_t windowView)
{
    // While a second-level window is in front its date window's exit waits.
    if (state.viewState >= viewFrequencyChart || !IsFirstLevelView(windowView))
        return Answer(state, Effect::None);
    Selections next = state;
    next.viewState = viewMain;
    return { next, Effect::LeaveFirstLevel, 0, { MenuItems::MainWhileAnalysisOpen, true } };
}

CommandOutcome OpenSecondLevel(
    const Selections& state, const DrawHistory& history, std::int16_t windowView)
{
    // Only the date window in front opens its view; a second-level window in front keeps it.
    if (state.viewState != windowView)
        return Answer(state, Effect::None);
    for (const SecondLevelRoute& route : secondLevelRoutes) {
        if (route.dateView == windowView) {
            Selections next = state;
            next.viewState = route.secondView;
            // The entry window opens on the numbers of the draw picked, in order.
            if (route.secondView == viewEntry)
                next.entryNumbers = PickEntryNumber(history.RecentDraw(state.entrySlot).numbers, 0);
            return { next, Effect::OpenSecondLevel, 0, { route.greyed, false } };
        }
    }
    return Answer(state, Effect::None);
}

CommandOutcome LeaveSecondLevel(const Selections& state, std::int16_t windowView)
{
    if (!IsSecondLevelView(windowView))
        return Answer(state, Effect::None);
    for (const SecondLevelRoute& route : secondLevelRoutes) {
        if (route.secondView == state.viewState) {
            Selections next = state;
            next.viewState = route.dateView;
            return { next, Effect::LeaveSecondLevel, 0, { route.greyed, true } };
        }
    }
    return Answer(state, Effect::LeaveSecondLevel);
}

// The entry window's draw is saved: after a new draw the entry date window's slot names it, slot
// 208 of the grown history (its draw stays the same: the old totalDraws is the new
// totalDraws - 1), and the window leaves.
CommandOutcome EntrySaved(
    const Selections& state, const DrawHistory& history, std::int16_t windowView)
{
    Selections next = state;
    if (state.entrySlot == blankRecord) {
        next.entryTotalDraws = static_cast<std::int16_t>(history.totalDraws());
        SelectEntrySlot(next, ringSize);
    }
    CommandOutcome left = LeaveSecondLevel(next, windowView);
    return left.effect == Effect::None ? Answer(state, Effect::None) : left;
}

// The main menu's History and Answers items: the main window does them itself, and only while
// no analysis window stands in front of it (as Ctrl+O and Ctrl+V are taken only then). The
// history's status line is text, not a command.
CommandOutcome MainMenuCommand(const Selections& state, std::int16_t windowView, std::uint16_t id)
{
    if (id == cmHistoryStatus || state.viewState != viewMain || windowView != viewMain)
        return Answer(state, Effect::None);
    return Answer(state, Effect::HandToView, id);
}

// A date window's navigation: the entry date window moves its slot within the last 208 draws
// and the next one, the archive date windows their draw within the whole archive. The calendar
// redraws at once.
CommandOutcome Navigate(
    const Selections& state, const DrawHistory& history, std::int16_t dateView, std::uint16_t id)
{
    Selections next = state;
    if (dateView == viewEntryDate) {
        SelectEntrySlot(next, MoveEntrySlot(state.entrySlot, id));
    } else {
        next.selectedDraw = static_cast<std::int16_t>(
            MoveArchiveSelection(state.selectedDraw, history.totalDraws(), id));
    }
    return Answer(next, Effect::DirectRedraw, cmDrawCalendar);
}

// The date window `dateView` on archive draw `draw` of its range, redrawn as after a move: the
// entry date window's slot follows the draw.
CommandOutcome PickDraw(const Selections& state, std::int16_t dateView, int draw)
{
    Selections next = state;
    if (dateView == viewEntryDate)
        SelectEntrySlot(next, draw - EntrySlotDraw(state.entryTotalDraws, 0));
    else
        next.selectedDraw = static_cast<std::int16_t>(draw);
    return Answer(next, Effect::DirectRedraw, cmDrawCalendar);
}

} // namespace

std::span<const std::uint16_t> MenuItemIds(MenuItems items)
{
    switch (items) {
    case MenuItems::MainWhileAnalysisOpen:
        return mainWhileAnalysisOpen;
    case MenuItems::ChartDateWhileChartOpen:
        return dateWindowItems<viewChartDate>;
    case MenuItems::GraphDateWhileGraphOpen:
        return dateWindowItems<viewGraphDate>;
    case MenuItems::EntryDateWhileEntryOpen:
        return dateWindowItems<viewEntryDate>;
    case MenuItems::None:
        break;
    }
    return {};
}

std::int16_t FirstLevelViewOf(std::uint16_t buttonId)
{
    for (const ViewRow& row : ViewRows()) {
        if (IsFirstLevelView(row.viewState) && buttonId == row.button)
            return row.viewState;
    }
    return viewMain;
}

CommandOutcome AnswerCommand(
    const Selections& state, const DrawHistory& history, std::int16_t windowView, std::uint16_t id)
{
    // The entry window's save shares its id with the main window's first button. A grid with
    // an empty box is not saved.
    if (windowView == viewEntry && id == idSaveEntry)
        return IsEntryValid(state.entryNumbers) ? Answer(state, Effect::SaveEntry, id)
                                                : Answer(state, Effect::None);

    Selections next = state;
    if (id == cmAbout)
        return Answer(state, Effect::ShowDialog, id);
    if (IsHelpCommand(id))
        return FindHelpDialog(id) ? Answer(state, Effect::ShowDialog, id)
                                  : Answer(state, Effect::None);
    if (InRange(id, cmFirstHistoryItem, cmLastHistoryItem)
        || InRange(id, cmFirstAnswer, cmLastAnswer))
        return MainMenuCommand(state, windowView, id);
    if (InRange(id, cmPast208Draws, cmSinceFirstDraw)) {
        next.drawsToTest = static_cast<std::int16_t>(id - cmPast208Draws + 1);
        return SelectionChanged(next);
    }
    if (InRange(id, cmTestNumber1, cmTestNumber35)) {
        next.testedNumber = static_cast<std::int16_t>(id - cmTestNumber1 + 1);
        return SelectionChanged(next);
    }
    if (id == idNumberDown || id == idNumberUp) {
        next.testedNumber = id == idNumberUp ? NextTestedNumber(state.testedNumber)
                                             : PreviousTestedNumber(state.testedNumber);
        return SelectionChanged(next);
    }
    if (InRange(id, idSpan208, idSpan13)) {
        next.drawsToTest = static_cast<std::int16_t>(id - idSpan208 + 1);
        return Answer(next, Effect::RepaintAnalysisArea);
    }
    if (FirstLevelViewOf(id) != viewMain)
        return OpenFirstLevel(state, history, id);
    if (id == idExitProgram)
        return state.viewState == viewMain && windowView == viewMain
            ? Answer(state, Effect::EndProgram)
            : Answer(state, Effect::None);
    if (id == idExit)
        return LeaveFirstLevel(state, windowView);
    if (id == idExitToDate)
        return LeaveSecondLevel(state, windowView);
    if (id == cmEntrySaved)
        return windowView == viewEntry ? EntrySaved(state, history, windowView)
                                       : Answer(state, Effect::None);
    if (id == idViewSecondLevel)
        return OpenSecondLevel(state, history, windowView);
    if (IsDateNavigation(id))
        return state.viewState < viewFrequencyChart && IsDateView(windowView)
            ? Navigate(state, history, windowView, id)
            : Answer(state, Effect::None);
    if (id == idGenerateRandom)
        return windowView == viewRandom ? Answer(state, Effect::DrawRandomSet)
                                        : Answer(state, Effect::None);
    if (InRange(id, cmDrawCalendar, cmDrawEntryGrid))
        return Answer(state, Effect::DirectRedraw, id);
    return Answer(state, Effect::None);
}

CommandOutcome AnswerPick(
    const Selections& state, const DrawHistory& history, std::int16_t windowView, int number)
{
    if (IsDateView(windowView)) {
        if (state.viewState != windowView)
            return Answer(state, Effect::None);
        const std::optional<int> draw = CalendarCellDraw(
            history, DateWindowRange(state, history, windowView), state.selectedDraw, number);
        return draw ? PickDraw(state, windowView, *draw) : Answer(state, Effect::None);
    }
    // Only the window in front takes picks; a number outside 1..35 picks nothing.
    const bool testable = number >= 1 && number <= 35;
    if (state.viewState != windowView || (!testable && windowView != viewEntry))
        return Answer(state, Effect::None);
    Selections next = state;
    switch (windowView) {
    case viewConjunction:
        next.testedNumber = static_cast<std::int16_t>(number);
        return Answer(next, Effect::RepaintAnalysisArea);
    case viewPatterns:
        // The patterns redraw only their strip.
        next.testedNumber = static_cast<std::int16_t>(number);
        return Answer(next, Effect::DirectRedraw, cmDrawPatterns);
    case viewEntry:
        next.entryNumbers = PickEntryNumber(state.entryNumbers, number);
        return Answer(next, Effect::DirectRedraw, cmDrawEntryGrid);
    default:
        return Answer(state, Effect::None);
    }
}

CommandOutcome AnswerRandomSet(const Selections& state, const EntryNumbers& drawn)
{
    Selections next = state;
    next.randomNumbers = drawn;
    std::ranges::sort(next.randomNumbers);
    return Answer(next, Effect::RepaintAnalysisArea);
}

CommandOutcome AnswerGoToDate(const Selections& state, const DrawHistory& history,
    std::int16_t windowView, const std::chrono::year_month_day& date)
{
    if (!IsDateView(windowView) || state.viewState != windowView)
        return Answer(state, Effect::None);
    const DateChoice choice
        = ChooseDrawOfDate(history, DateWindowRange(state, history, windowView), date);
    if (choice.fit != DateFit::Drawn && choice.fit != DateFit::DrawBefore)
        return Answer(state, Effect::None);
    return PickDraw(state, windowView, choice.draw);
}
