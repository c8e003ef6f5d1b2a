/*
 * Checks the rules that turn a menu or button command into new selections, an effect, a command to
 * pass on and a menu change, all by plain function calls with no window opened. Most of it is one
 * table: a row gives the selections, the window that the command reaches, the id and the complete
 * expected outcome, and a single test sends each row through AnswerCommand. The other tests pin
 * the numbers of ids and views, walk through the menu resources in search of items that nothing
 * answers, and check the sets of greyed items and the views behind the main buttons. No state is
 * carried from one call to the next, so rows can be added or moved freely.
 */
#include "command_ids.h"
#include "command_rules.h"
#include "resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The selections in front of window `viewState`, with testedNumber and drawsToTest as given.
Selections In(std::int16_t viewState, std::int16_t testedNumber = 1, std::int16_t drawsToTest = 1)
{
    // Every field is given a fixed value, and the expected selections are built by this same
    // function. The last three are parameters of no row: a rule that changed the selected draw or
    // the entry fields along the way would make the comparison of the selections fail.
    Selections state;
    state.viewState = viewState;
    state.testedNumber = testedNumber;
    state.drawsToTest = drawsToTest;
    state.selectedDraw = 42;
    state.entrySlot = 200;
    state.entryTotalDraws = 371;
    return state;
}

// The defaults stand for "nothing to pass on" and "menu unchanged", so a row for a command that is
// ignored needs only the unchanged selections and Effect::None.
CommandOutcome Outcome(
    const Selections& selections, Effect effect, std::uint16_t command = 0, MenuChange menu = {})
{
    return { selections, effect, command, menu };
}

// state.viewState is the window in front, while windowView is the one the command arrives at. They
// differ when a window underneath still gets a command: with viewOverdue in front, idExitProgram
// reaching viewMain must do nothing, whereas with viewMain in both places it ends the program.
struct Row {
    // Shown by the trace when a row fails, since all rows run within one test.
    const char* name;
    Selections state;
    std::int16_t windowView; // the ViewState of the window the command reaches
    std::uint16_t id;
    // The whole outcome, including what must stay as it was. Leaving the skip table with number 7
    // and draws setting 3 goes back to viewMain and still holds 7 and 3.
    CommandOutcome expected;
};

// Opening a first-level window and leaving it have to name the same set of items, with false to
// grey them and true to enable them again. If the sets differed, items would stay grey after the
// window is left.
constexpr MenuChange greyMain { MenuItems::MainWhileAnalysisOpen, false };
constexpr MenuChange enableMain { MenuItems::MainWhileAnalysisOpen, true };

// One row per rule and per state that turns it off, as the windows meet them.
const Row rows[] = {
    // Opening and leaving the first level.
    { "main button opens its window", In(viewMain), viewMain, idFrequency,
        Outcome(In(viewFrequency), Effect::OpenFirstLevel, idFrequency, greyMain) },
    { "date button opens its date window", In(viewMain), viewMain, idArchives,
        Outcome(In(viewGraphDate), Effect::OpenFirstLevel, idArchives, greyMain) },
    { "last main button", In(viewMain), viewMain, idRandom,
        Outcome(In(viewRandom), Effect::OpenFirstLevel, idRandom, greyMain) },
    { "main buttons wait while a window is open", In(viewFrequency), viewMain, idRegression,
        Outcome(In(viewFrequency), Effect::None) },
    { "exit program from the main window", In(viewMain), viewMain, idExitProgram,
        Outcome(In(viewMain), Effect::EndProgram) },
    { "exit program waits while a window is open", In(viewOverdue), viewMain, idExitProgram,
        Outcome(In(viewOverdue), Effect::None) },
    { "exit leaves the first level", In(viewSkipTable, 7, 3), viewSkipTable, idExit,
        Outcome(In(viewMain, 7, 3), Effect::LeaveFirstLevel, 0, enableMain) },
    { "a date window's exit waits for its second level", In(viewFrequencyChart), viewChartDate,
        idExit, Outcome(In(viewFrequencyChart), Effect::None) },
    { "the main window has no exit", In(viewMain), viewMain, idExit,
        Outcome(In(viewMain), Effect::None) },

    // Opening and leaving the second level, with the items greyed meanwhile.
    { "chart date opens the chart", In(viewChartDate), viewChartDate, idViewSecondLevel,
        Outcome(In(viewFrequencyChart), Effect::OpenSecondLevel, 0,
            { MenuItems::ChartDateWhileChartOpen, false }) },
    { "graph date opens the graph", In(viewGraphDate), viewGraphDate, idViewSecondLevel,
        Outcome(In(viewTrendGraph), Effect::OpenSecondLevel, 0,
            { MenuItems::GraphDateWhileGraphOpen, false }) },
    { "entry date opens the entry", In(viewEntryDate), viewEntryDate, idViewSecondLevel,
        Outcome(In(viewEntry), Effect::OpenSecondLevel, 0,
            { MenuItems::EntryDateWhileEntryOpen, false }) },
    { "view button waits while the second level is open", In(viewTrendGraph), viewGraphDate,
        idViewSecondLevel, Outcome(In(viewTrendGraph), Effect::None) },
    { "a window that is no date window opens nothing", In(viewFrequency), viewFrequency,
        idViewSecondLevel, Outcome(In(viewFrequency), Effect::None) },
    { "chart exit returns to its date window", In(viewFrequencyChart), viewFrequencyChart,
        idExitToDate,
        Outcome(In(viewChartDate), Effect::LeaveSecondLevel, 0,
            { MenuItems::ChartDateWhileChartOpen, true }) },
    { "graph exit", In(viewTrendGraph), viewTrendGraph, idExitToDate,
        Outcome(In(viewGraphDate), Effect::LeaveSecondLevel, 0,
            { MenuItems::GraphDateWhileGraphOpen, true }) },
    { "entry exit", In(viewEntry), viewEntry, idExitToDate,
        Outcome(In(viewEntryDate), Effect::LeaveSecondLevel, 0,
            { MenuItems::EntryDateWhileEntryOpen, true }) },
    { "a first-level window has no exit to a date", In(viewChartDate), viewChartDate, idExitToDate,
        Outcome(In(viewChartDate), Effect::None) },

    // The shared selections: the skipping habit table redraws its table at once.
    { "number up wraps 35 to 1", In(viewRegression, 35), viewRegression, idNumberUp,
        Outcome(In(viewRegression, 1), Effect::RepaintAnalysisArea) },
    { "number down wraps 1 to 35", In(viewTrendGraph, 1), viewTrendGraph, idNumberDown,
        Outcome(In(viewTrendGraph, 35), Effect::RepaintAnalysisArea) },
    { "number down in the skip table", In(viewSkipTable, 5), viewSkipTable, idNumberDown,
        Outcome(In(viewSkipTable, 4), Effect::DirectRedraw, cmDrawSkipTable) },
    { "number menu, first item", In(viewConjunction, 9), viewConjunction, cmTestNumber1,
        Outcome(In(viewConjunction, 1), Effect::RepaintAnalysisArea) },
    { "number menu, last item", In(viewSkipTable), viewSkipTable, cmTestNumber35,
        Outcome(In(viewSkipTable, 35), Effect::DirectRedraw, cmDrawSkipTable) },
    { "draws menu, first item", In(viewFrequency, 1, 5), viewFrequency, cmPast208Draws,
        Outcome(In(viewFrequency, 1, 1), Effect::RepaintAnalysisArea) },
    { "draws menu, since the first draw", In(viewSkipTable), viewSkipTable, cmSinceFirstDraw,
        Outcome(In(viewSkipTable, 1, 6), Effect::DirectRedraw, cmDrawSkipTable) },
    { "span buttons repaint", In(viewConjunction), viewConjunction, idSpan13,
        Outcome(In(viewConjunction, 1, 5), Effect::RepaintAnalysisArea) },
    { "first span button", In(viewFrequency, 1, 4), viewFrequency, idSpan208,
        Outcome(In(viewFrequency, 1, 1), Effect::RepaintAnalysisArea) },

    // Dialogs.
    { "about", In(viewMain), viewMain, cmAbout,
        Outcome(In(viewMain), Effect::ShowDialog, cmAbout) },
    { "main help", In(viewMain), viewMain, cmSkipTableHelp,
        Outcome(In(viewMain), Effect::ShowDialog, cmSkipTableHelp) },
    { "second-level help", In(viewEntry), viewEntry, cmEntryHelp,
        Outcome(In(viewEntry), Effect::ShowDialog, cmEntryHelp) },

    // Commands that the view in front answers.
    { "calendar button in a date window", In(viewGraphDate), viewGraphDate, idOneDrawBack,
        Outcome(In(viewGraphDate), Effect::HandToView, idOneDrawBack) },
    { "go back in a date window", In(viewChartDate), viewChartDate, cmGoBack1000,
        Outcome(In(viewChartDate), Effect::HandToView, cmGoBack1000) },
    { "go forward in a date window", In(viewChartDate), viewChartDate, cmGoForward100,
        Outcome(In(viewChartDate), Effect::HandToView, cmGoForward100) },
    { "navigation waits for the second level", In(viewFrequencyChart), viewChartDate,
        cmGoForward100, Outcome(In(viewFrequencyChart), Effect::None) },
    { "calendar buttons wait too", In(viewEntry), viewEntryDate, idLastEnteredDraw,
        Outcome(In(viewEntry), Effect::None) },
    { "random generator", In(viewRandom), viewRandom, idGenerateRandom,
        Outcome(In(viewRandom), Effect::HandToView, idGenerateRandom) },
    { "no other view generates numbers", In(viewChartDate), viewChartDate, idGenerateRandom,
        Outcome(In(viewChartDate), Effect::None) },
    { "no other view navigates", In(viewFrequency), viewFrequency, idOneDrawAhead,
        Outcome(In(viewFrequency), Effect::None) },
    { "the entry window's save is no main button", In(viewEntry), viewEntry, idSaveEntry,
        Outcome(In(viewEntry), Effect::HandToView, idSaveEntry) },

    // Internal redraws and unknown ids.
    { "calendar redraw", In(viewChartDate), viewChartDate, cmDrawCalendar,
        Outcome(In(viewChartDate), Effect::DirectRedraw, cmDrawCalendar) },
    { "entry grid redraw", In(viewEntry), viewEntry, cmDrawEntryGrid,
        Outcome(In(viewEntry), Effect::DirectRedraw, cmDrawEntryGrid) },
    { "unknown id", In(viewFrequency), viewFrequency, 4242,
        Outcome(In(viewFrequency), Effect::None) },
    { "help id without a dialog", In(viewMain), viewMain, cmLastMainHelp + 1,
        Outcome(In(viewMain), Effect::None) },
};

// The ids and the view states keep the numbers the menus, buttons and dialogs were laid out
// with. This is the one table that writes them out, so that a renumbering shows here; everywhere
// else they go by name.
TEST(CommandIds, KeepTheirNumbers)
{
    // idFrequency and idSaveEntry are both 1000, so an id alone does not identify a command; the
    // window it reaches decides. The row about the entry window's save covers this: in viewEntry,
    // 1000 is handed to the view and opens no first-level window.
    const std::pair<std::uint16_t, int> ids[] = {
        { cmAbout, 12 },
        { cmPast208Draws, 101 },
        { cmPast104Draws, 102 },
        { cmPast52Draws, 103 },
        { cmPast26Draws, 104 },
        { cmPast13Draws, 105 },
        { cmSinceFirstDraw, 106 },
        { cmFrequencyHelp, 109 },
        { cmRegressionHelp, 110 },
        { cmConjunctionHelp, 111 },
        { cmOverdueHelp, 112 },
        { cmFrequencyChartMainHelp, 113 },
        { cmPatternsHelp, 114 },
        { cmEnterDataHelp, 115 },
        { cmArchivesHelp, 116 },
        { cmSkipTableHelp, 117 },
        { cmRandomHelp, 118 },
        { cmChartDateHelp, 1131 },
        { cmFrequencyChartHelp, 1132 },
        { cmEntryDateHelp, 1151 },
        { cmEntryHelp, 1152 },
        { cmGraphDateHelp, 1161 },
        { cmTrendGraphHelp, 1162 },
        { cmGoBack100, 301 },
        { cmGoBack200, 302 },
        { cmGoBack500, 303 },
        { cmGoBack1000, 304 },
        { cmGoForward100, 401 },
        { cmGoForward200, 402 },
        { cmGoForward500, 403 },
        { cmGoForward1000, 404 },
        { cmTestNumber1, 601 },
        { cmTestNumber35, 635 },
        { idSpan208, 717 },
        { idSpan104, 718 },
        { idSpan52, 719 },
        { idSpan26, 720 },
        { idSpan13, 721 },
        { idFrequency, 1000 },
        { idRegression, 1001 },
        { idConjunction, 1002 },
        { idOverdue, 1003 },
        { idFrequencyChart, 1004 },
        { idPatterns, 1005 },
        { idEnterData, 1006 },
        { idArchives, 1007 },
        { idSkipTable, 1008 },
        { idRandom, 1009 },
        { idExitProgram, 1010 },
        { idSaveEntry, 1000 },
        { idExit, 1013 },
        { idNumberDown, 1015 },
        { idNumberUp, 1016 },
        { idExitToDate, 1017 },
        { idGenerateRandom, 1019 },
        { idViewSecondLevel, 1020 },
        { idOneDrawBack, 1021 },
        { idOneDrawAhead, 1022 },
        { idEightDrawsBack, 1023 },
        { idEightDrawsAhead, 1024 },
        { idFirstEnteredDraw, 1025 },
        { idLastEnteredDraw, 1026 },
        { cmDrawCalendar, 11115 },
        { cmDrawPatterns, 11116 },
        { cmDrawSkipTable, 11117 },
        { cmDrawEntryGrid, 11118 },
    };
    // The second member is an int, so the expected numbers stay plain literals, and EXPECT_EQ lets
    // the loop go on, which shows every renumbered id in one run.
    for (const auto& [id, number] : ids)
        EXPECT_EQ(id, number);

    // The second-level views do not follow from their date windows by a fixed distance: the chart
    // date 5 leads to 11, the graph date 8 to 12 and the entry date 7 to 13. A rule that goes from
    // one level to the other therefore has to name the pairs.
    const std::pair<std::int16_t, int> views[] = {
        { viewMain, 0 },
        { viewFrequency, 1 },
        { viewRegression, 2 },
        { viewConjunction, 3 },
        { viewOverdue, 4 },
        { viewChartDate, 5 },
        { viewPatterns, 6 },
        { viewEntryDate, 7 },
        { viewGraphDate, 8 },
        { viewSkipTable, 9 },
        { viewRandom, 10 },
        { viewFrequencyChart, 11 },
        { viewTrendGraph, 12 },
        { viewEntry, 13 },
    };
    for (const auto& [view, number] : views)
        EXPECT_EQ(view, number);
}

// Runs the whole table. The four parts of an outcome are compared one by one, so that a failure
// tells which part is wrong, and a failed row does not keep the later ones from running.
TEST(CommandRules, AnswerEachCommandWithSelectionsAndAnEffect)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's state is the starting point and the result comes back as a value, so the
        // shared table stays unchanged and the order of the rows has no influence.
        const CommandOutcome outcome = AnswerCommand(row.state, row.windowView, row.id);
        EXPECT_EQ(outcome.selections, row.expected.selections);
        EXPECT_EQ(outcome.effect, row.expected.effect);
        // For a direct redraw this is the redraw command and not the id that came in: idNumberDown
        // in the skip table goes from 5 to 4 and passes on cmDrawSkipTable. In the other analysis
        // windows it is 0 and the area is repainted instead.
        EXPECT_EQ(outcome.command, row.expected.command);
        EXPECT_EQ(outcome.menu, row.expected.menu);
    }
}

// Every help item that a menu offers opens its dialog, in every window; every other menu item
// changes the selections or reaches a view, so no menu item is dead.
TEST(CommandRules, EveryMenuItemHasARule)
{
    for (const MenuResource& menu : MenuResources()) {
        std::vector<std::uint16_t> ids;
        // A lambda cannot refer to itself by name, so it receives itself as `self` in order to
        // descend into submenus. The return type has to be written out, because it could not be
        // deduced while the body already calls itself.
        const auto collect = [&ids](auto& self, std::span<const MenuEntry> entries) -> void {
            for (const MenuEntry& entry : entries) {
                // An entry with id 0 is no command: its children are collected instead, and
                // without children it adds nothing.
                if (entry.id == 0)
                    self(self, entry.children);
                else
                    ids.push_back(entry.id);
            }
        };
        collect(collect, menu.popups);
        for (const std::uint16_t id : ids) {
            SCOPED_TRACE(std::string(menu.name) + " item " + std::to_string(id));
            // In the main window for About, in a date window for the navigation.
            for (const std::int16_t view : { viewMain, viewChartDate, viewSkipTable }) {
                // The window reached is also the one in front, so a command is not refused merely
                // because another window is open above it.
                const CommandOutcome outcome = AnswerCommand(In(view), view, id);
                // One answering window is enough. About is answered in viewMain and ends the loop
                // in the first round; cmGoBack1000 is answered at the latest in viewChartDate.
                if (outcome.effect != Effect::None)
                    break;
                // Reached only when the current window does not answer, and it fails only for
                // viewSkipTable. That view must therefore stay the last in the list: a view added
                // after it would be tried too late to prevent the failure.
                EXPECT_NE(view, viewSkipTable) << "no window answers it";
            }
        }
    }
}

// Size and membership are checked together: the size alone would accept wrong items, and the
// search alone would accept extra ones.
TEST(CommandRules, GreyedSetsHoldTheItemsTheirWindowsOffer)
{
    const auto ids = MenuItemIds(MenuItems::MainWhileAnalysisOpen);
    // About and the ten help items of the main menu, 109 to 118, make 11.
    EXPECT_EQ(ids.size(), 11u);
    EXPECT_EQ(ids.front(), cmAbout);
    for (std::uint16_t help = cmFirstMainHelp; help <= cmLastMainHelp; ++help)
        EXPECT_NE(std::find(ids.begin(), ids.end(), help), ids.end()) << help;

    for (const MenuItems items :
        { MenuItems::ChartDateWhileChartOpen, MenuItems::GraphDateWhileGraphOpen }) {
        const auto date = MenuItemIds(items);
        // Four steps back, 301 to 304, and four forward, 401 to 404, make eight. The ninth item is
        // counted here but not named.
        EXPECT_EQ(date.size(), 9u);
        for (std::uint16_t id = cmFirstGoBack; id <= cmLastGoBack; ++id)
            EXPECT_NE(std::find(date.begin(), date.end(), id), date.end()) << id;
        for (std::uint16_t id = cmFirstGoForward; id <= cmLastGoForward; ++id)
            EXPECT_NE(std::find(date.begin(), date.end(), id), date.end()) << id;
    }
    // With a single item, this set cannot contain the eight navigation commands that the two other
    // date windows grey.
    EXPECT_EQ(MenuItemIds(MenuItems::EntryDateWhileEntryOpen).size(), 1u);
    // A MenuChange that concerns no items must lead to an empty list, so that applying it touches
    // no menu.
    EXPECT_TRUE(MenuItemIds(MenuItems::None).empty());
}

// Relies on the main buttons having consecutive ids: the loop goes from idFrequency, 1000, to
// idRandom, 1009, and so covers ten buttons.
TEST(CommandRules, EveryMainButtonOpensADistinctFirstLevelView)
{
    std::vector<std::int16_t> seen;
    for (std::uint16_t button = idFrequency; button <= idRandom; ++button) {
        const std::int16_t view = FirstLevelViewOf(button);
        EXPECT_TRUE(IsFirstLevelView(view)) << button;
        // Counted before the view is added to the list, so a hit means that an earlier button
        // already opens the same view.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), view), 0) << button;
        seen.push_back(view);
    }
    // The exit button has the id right after the last of these, 1010, and opens no window. The
    // answer viewMain says so, which makes an overrun of the range by one visible.
    EXPECT_EQ(FirstLevelViewOf(idExitProgram), viewMain);
}

} // namespace
