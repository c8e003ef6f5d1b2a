/*
 * Checks the rules that turn a command, a picked number or a typed date into new selections and an
 * effect, on plain values and with no window open. The cases are largely table rows: a state built
 * by In and altered by AtDraw, AtSlot or WithEntry, the view of the window that is reached, the
 * input, and the outcome expected. One loop per table hands its rows to AnswerCommand, AnswerPick
 * or AnswerGoToDate and compares what comes back. The tables are filled before the tests run, so
 * they reach the two shared histories through functions that build them on first use. The other
 * tests check the ids, views and menu sets that those rules count on.
 */
#include "command_ids.h"
#include "command_rules.h"
#include "draw_history.h"
#include "resources.h"
#include "selection_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The selections in front of window `viewState`, with testedNumber and drawsToTest as given.
Selections In(std::int16_t viewState, std::int16_t testedNumber = 1, std::int16_t drawsToTest = 1)
{
    // The rows state their results against the fixed values set below, so changing one of them
    // changes the expected numbers of many rows.
    Selections state;
    state.viewState = viewState;
    state.testedNumber = testedNumber;
    state.drawsToTest = drawsToTest;
    // Draw 42 is the start of the calendar rows: one draw back gives 41, 100 forward gives 142,
    // and 1000 back is held at 0. It is not tied to the slot set below; only AtSlot brings the two
    // into step.
    state.selectedDraw = 42;
    // Slot 200 leaves room for a move of eight, which ends on slot 208, the last entered draw of
    // the 371.
    state.entrySlot = 200;
    state.entryTotalDraws = 371;
    return state;
}

// `state` with its calendar selection at archive draw `draw`.
Selections AtDraw(Selections state, int draw)
{
    // The selections hold 16-bit numbers while the rows pass plain ints, hence the cast. The entry
    // slot keeps its value, so this suits the two archive date windows and not the entry date
    // window.
    state.selectedDraw = static_cast<std::int16_t>(draw);
    return state;
}

// `state` with the entry date window at `slot` of a history of `totalDraws` draws.
Selections AtSlot(Selections state, int slot, int totalDraws)
{
    // Slot, total and selected draw have to change together, because the rules keep them in step
    // and the rows compare whole selections. With 371 draws, slot 1 is draw 163, slot 208 is draw
    // 370, the newest, and slot 209 is draw 371, the one still to come.
    state.entrySlot = static_cast<std::int16_t>(slot);
    state.entryTotalDraws = static_cast<std::int16_t>(totalDraws);
    // The draw is worked out from the arguments by EntrySlotDraw, so it follows the total as well:
    // slot 209 of 370 draws and slot 208 of 371 draws are both draw 370.
    state.selectedDraw = static_cast<std::int16_t>(EntrySlotDraw(totalDraws, slot));
    return state;
}

// `state` with `numbers` in the boxes of the entry grid, where 0 stands for an empty box.
Selections WithEntry(Selections state, EntryNumbers numbers)
{
    // The numbers go in as given, without sorting. A row must therefore write them as the grid
    // keeps them, ascending with the empty boxes first, as in { 0, 3, 9, 20, 31 }.
    state.entryNumbers = numbers;
    return state;
}

// The outcome a row expects. Leaving out the last two arguments is a statement too: the rule must
// then give command 0 and the default menu change, as the rows with Effect::None do.
CommandOutcome Outcome(
    const Selections& selections, Effect effect, std::uint16_t command = 0, MenuChange menu = {})
{
    return { selections, effect, command, menu };
}

// The history the rows meet: the built-in 371 draws, whose record 200 is the draw of archive
// index 362.
const DrawHistory& History()
{
    // A local static is built on the first call. The row tables need that, because their
    // initializers already call this function while the namespace's own objects are being set up.
    // It also lives on after the call, so the rows may keep references to it.
    static const DrawHistory history = BuiltInHistory();
    return history;
}

// The numbers of RecentDraws record `record` of History(), in order.
EntryNumbers SortedRecord(int record)
{
    // Sorting works on this copy and leaves the shared history as it was. The order matters
    // because the entry window opens with the numbers ascending, whatever order the record has
    // them in.
    EntryNumbers numbers = History().RecentDraw(record).numbers;
    std::ranges::sort(numbers);
    return numbers;
}

// One command and its answer. When state.viewState and windowView differ, the command reaches a
// window that lies behind the one in front, which is how the rows for waiting windows are written.
struct Row {
    // Shown with a failure, as the loop over the rows has no other way to tell which one failed.
    const char* name;
    Selections state;
    std::int16_t windowView; // the ViewState of the window the command reaches
    // The number alone does not settle the command: 1000 is idFrequency in the main window and
    // idSaveEntry in the entry window, so it is read together with windowView.
    std::uint16_t id;
    // Holds the complete selections and not just the changed field, so a rule that disturbs
    // something else fails as well.
    CommandOutcome expected;
};

// The flag says what becomes of the items: false greys them when a first-level window opens, true
// enables them again when it is left. Both constants name the same set, so leaving undoes just
// what opening did.
constexpr MenuChange greyMain { MenuItems::MainWhileAnalysisOpen, false };
constexpr MenuChange enableMain { MenuItems::MainWhileAnalysisOpen, true };

// One row per rule and per state that turns it off, as the windows meet them.
const Row rows[] = {
    // Opening and leaving the first level.
    { "main button opens its window on the last 208 draws", In(viewMain, 1, 4), viewMain,
        idFrequency, Outcome(In(viewFrequency), Effect::OpenFirstLevel, idFrequency, greyMain) },
    { "the skip table resets its span too", In(viewMain, 3, 6), viewMain, idSkipTable,
        Outcome(In(viewSkipTable, 3), Effect::OpenFirstLevel, idSkipTable, greyMain) },
    { "the graph's date window opens on the first draw", In(viewMain), viewMain, idArchives,
        Outcome(AtDraw(In(viewGraphDate), 0), Effect::OpenFirstLevel, idArchives, greyMain) },
    { "the chart's date window opens on the newest draw", In(viewMain), viewMain, idFrequencyChart,
        Outcome(
            AtDraw(In(viewChartDate), 370), Effect::OpenFirstLevel, idFrequencyChart, greyMain) },
    { "the entry date window opens on the last entered draw", In(viewMain), viewMain, idEnterData,
        Outcome(
            AtSlot(In(viewEntryDate), 208, 371), Effect::OpenFirstLevel, idEnterData, greyMain) },
    { "last main button, whose view has no span", In(viewMain, 1, 4), viewMain, idRandom,
        Outcome(In(viewRandom, 1, 4), Effect::OpenFirstLevel, idRandom, greyMain) },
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
    { "entry date opens the entry on the draw's numbers, in order", In(viewEntryDate),
        viewEntryDate, idViewSecondLevel,
        Outcome(WithEntry(In(viewEntry), SortedRecord(200)), Effect::OpenSecondLevel, 0,
            { MenuItems::EntryDateWhileEntryOpen, false }) },
    { "the next draw opens with empty boxes", AtSlot(In(viewEntryDate), 209, 371), viewEntryDate,
        idViewSecondLevel,
        Outcome(AtSlot(In(viewEntry), 209, 371), Effect::OpenSecondLevel, 0,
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

    // The main menu's History and Answers: the main window does them, only while it is in front.
    { "merge a results file", In(viewMain), viewMain, cmMergeResultsFile,
        Outcome(In(viewMain), Effect::HandToView, cmMergeResultsFile) },
    { "undo the last change", In(viewMain), viewMain, cmUndoLastChange,
        Outcome(In(viewMain), Effect::HandToView, cmUndoLastChange) },
    { "export the history", In(viewMain), viewMain, cmExportHistory,
        Outcome(In(viewMain), Effect::HandToView, cmExportHistory) },
    { "the first answer", In(viewMain), viewMain, cmCheckMyNumbers,
        Outcome(In(viewMain), Effect::HandToView, cmCheckMyNumbers) },
    { "the last answer", In(viewMain), viewMain, cmCheckMyTickets,
        Outcome(In(viewMain), Effect::HandToView, cmCheckMyTickets) },
    { "the history's status line is text", In(viewMain), viewMain, cmHistoryStatus,
        Outcome(In(viewMain), Effect::None) },
    { "a paste waits while a window is open", In(viewOverdue), viewMain, cmPasteResults,
        Outcome(In(viewOverdue), Effect::None) },
    { "an answer waits too", In(viewEntry), viewMain, cmBuildWheel,
        Outcome(In(viewEntry), Effect::None) },
    { "no other window updates from the web", In(viewFrequency), viewFrequency, cmUpdateFromWeb,
        Outcome(In(viewFrequency), Effect::None) },

    // A date window's navigation moves its selection and redraws the calendar at once.
    { "calendar button in a date window", In(viewGraphDate), viewGraphDate, idOneDrawBack,
        Outcome(AtDraw(In(viewGraphDate), 41), Effect::DirectRedraw, cmDrawCalendar) },
    { "go back in a date window stops at the first draw", In(viewChartDate), viewChartDate,
        cmGoBack1000, Outcome(AtDraw(In(viewChartDate), 0), Effect::DirectRedraw, cmDrawCalendar) },
    { "go forward in a date window", In(viewChartDate), viewChartDate, cmGoForward100,
        Outcome(AtDraw(In(viewChartDate), 142), Effect::DirectRedraw, cmDrawCalendar) },
    { "last entered draw in an archive date window", In(viewGraphDate), viewGraphDate,
        idLastEnteredDraw,
        Outcome(AtDraw(In(viewGraphDate), 370), Effect::DirectRedraw, cmDrawCalendar) },
    { "the entry date window moves its slot", In(viewEntryDate), viewEntryDate, idEightDrawsAhead,
        Outcome(AtSlot(In(viewEntryDate), 208, 371), Effect::DirectRedraw, cmDrawCalendar) },
    { "up to the next draw", AtSlot(In(viewEntryDate), 208, 371), viewEntryDate, idOneDrawAhead,
        Outcome(AtSlot(In(viewEntryDate), 209, 371), Effect::DirectRedraw, cmDrawCalendar) },
    { "a move the entry date window lacks redraws all the same",
        AtSlot(In(viewEntryDate), 200, 371), viewEntryDate, idFirstEnteredDraw,
        Outcome(AtSlot(In(viewEntryDate), 200, 371), Effect::DirectRedraw, cmDrawCalendar) },
    { "navigation waits for the second level", In(viewFrequencyChart), viewChartDate,
        cmGoForward100, Outcome(In(viewFrequencyChart), Effect::None) },
    { "calendar buttons wait too", In(viewEntry), viewEntryDate, idLastEnteredDraw,
        Outcome(In(viewEntry), Effect::None) },
    { "random generator", In(viewRandom), viewRandom, idGenerateRandom,
        Outcome(In(viewRandom), Effect::DrawRandomSet) },
    { "no other view generates numbers", In(viewChartDate), viewChartDate, idGenerateRandom,
        Outcome(In(viewChartDate), Effect::None) },
    { "no other view navigates", In(viewFrequency), viewFrequency, idOneDrawAhead,
        Outcome(In(viewFrequency), Effect::None) },
    { "the entry window's save is no main button", WithEntry(In(viewEntry), { 1, 2, 3, 4, 5 }),
        viewEntry, idSaveEntry,
        Outcome(WithEntry(In(viewEntry), { 1, 2, 3, 4, 5 }), Effect::SaveEntry, idSaveEntry) },
    { "a grid with an empty box is not saved", WithEntry(In(viewEntry), { 1, 2, 3, 4, 0 }),
        viewEntry, idSaveEntry,
        Outcome(WithEntry(In(viewEntry), { 1, 2, 3, 4, 0 }), Effect::None) },
    { "a saved change leaves the entry window", In(viewEntry), viewEntry, cmEntrySaved,
        Outcome(In(viewEntryDate), Effect::LeaveSecondLevel, 0,
            { MenuItems::EntryDateWhileEntryOpen, true }) },
    // The history has grown to 371 draws by the new one; its slot 208 is draw 370, already the
    // selection.
    { "a saved new draw becomes the last entered one", AtSlot(In(viewEntry), 209, 370), viewEntry,
        cmEntrySaved,
        Outcome(AtSlot(In(viewEntryDate), 208, 371), Effect::LeaveSecondLevel, 0,
            { MenuItems::EntryDateWhileEntryOpen, true }) },
    { "only the entry window saves", In(viewEntryDate), viewEntryDate, cmEntrySaved,
        Outcome(In(viewEntryDate), Effect::None) },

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

// The ids and the view states are the program's documented numbers, which the menus, buttons
// and dialogs were laid out with and a reader of the documentation meets. This is the one table
// that writes them out, so that a renumbering shows here; everywhere else they go by name.
TEST(CommandIds, KeepTheirNumbers)
{
    // Of a longer run only the ends may be listed, as with 601 and 635 for the numbers to test;
    // the next test checks the length between them. The number 1000 appears twice on purpose, for
    // idFrequency and for idSaveEntry.
    const std::pair<std::uint16_t, int> ids[] = {
        { cmAbout, 12 },
        { cmMergeResultsFile, 201 },
        { cmPasteResults, 202 },
        { cmUpdateFromWeb, 203 },
        { cmUndoLastChange, 204 },
        { cmExportHistory, 205 },
        { cmHistoryStatus, 206 },
        { cmCheckMyNumbers, 211 },
        { cmBacktestCharts, 212 },
        { cmFairnessOfDraws, 213 },
        { cmPairsAndTriplets, 214 },
        { cmBuildWheel, 215 },
        { cmCheckMyTickets, 216 },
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
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each id that has moved.
    for (const auto& [id, number] : ids)
        EXPECT_EQ(id, number);

    // The numbers run from 0 to 13 without a gap. The next test steps through the views by adding
    // one, so a new view has to continue the run.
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

// What the rules rely on: each family of ids is a run of consecutive numbers of its own length
// (the rules turn an id into a span, a number or a move by its distance from the first), no
// two families share a number, and the second-level views come after the first-level ones
// (the rules tell the levels apart by comparing with viewFrequencyChart).
TEST(CommandIds, FamiliesAreRunsOfTheirOwn)
{
    // A run of ids, with both ends belonging to it.
    struct Family {
        const char* name;
        std::uint16_t first;
        std::uint16_t last;
        // Written out by hand and not derived from the ends, so that a family that grows or
        // shrinks is noticed here.
        int count;
    };
    // There are six spans to test but five span buttons: the span since the first draw has a menu
    // item and no button in the run. The two families are separate runs for that reason, each
    // counted from its own first id.
    const Family families[] = {
        { "draws to test", cmPast208Draws, cmSinceFirstDraw, 6 },
        { "history items", cmFirstHistoryItem, cmLastHistoryItem, 6 },
        { "answers", cmFirstAnswer, cmLastAnswer, 6 },
        { "main help items", cmFirstMainHelp, cmLastMainHelp, 10 },
        { "go back", cmFirstGoBack, cmLastGoBack, 4 },
        { "go forward", cmFirstGoForward, cmLastGoForward, 4 },
        { "number to test", cmTestNumber1, cmTestNumber35, 35 },
        { "span buttons", idSpan208, idSpan13, 5 },
        { "main buttons", idFrequency, idRandom, 10 },
        { "calendar moves", idFirstCalendarMove, idLastCalendarMove, 6 },
        { "direct redraws", cmDrawCalendar, cmDrawEntryGrid, 4 },
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        // Both ends count, hence the 1: for the numbers to test, 635 - 601 + 1 = 35. Having the
        // ends right and the count right is what lets a rule take id - first as an index, so 605
        // is the fifth number.
        EXPECT_EQ(family.last - family.first + 1, family.count);
        for (const Family& other : families) {
            // A family would overlap itself, so it is skipped, by address. This works because both
            // loops refer to the elements of the same array; with copies the addresses would
            // differ and the family would fail against itself.
            if (&other != &family) {
                // Two runs are apart when one ends before the other begins, in either order: 101
                // to 106 ends before 201 to 206 starts. Each pair is met twice, once from each
                // side, so a clash is reported under both names.
                EXPECT_TRUE(family.last < other.first || other.last < family.first) << other.name;
            }
        }
    }
    // The single ids stand outside every family, but for the entry window's save, which is
    // the main window's first button and is told apart by the window it reaches.
    for (const std::uint16_t id : { cmAbout, idExitProgram, idExit, idNumberDown, idNumberUp,
             idExitToDate, idGenerateRandom, idViewSecondLevel, cmEntrySaved }) {
        // These ids are handled one by one. If one fell inside a run, its number could also be
        // read as a member of that family; idExitProgram, 1010, comes right after the last main
        // button, 1009, so a further main button could not simply be added at the end.
        for (const Family& family : families) {
            EXPECT_FALSE(id >= family.first && id <= family.last) << id << " in " << family.name;
        }
    }
    // The one intended clash. The row named "the entry window's save is no main button" shows the
    // other half of it: in the entry window this number saves and opens nothing.
    EXPECT_EQ(idSaveEntry, idFrequency);

    int firstLevel = 0;
    int secondLevel = 0;
    // Walks the views by number, which takes in each of them because they are consecutive.
    for (std::int16_t view = viewMain; view <= viewEntry; ++view) {
        firstLevel += IsFirstLevelView(view) ? 1 : 0;
        secondLevel += IsSecondLevelView(view) ? 1 : 0;
        // Ties the level test to the order of the numbers: from viewFrequencyChart, 11, upwards a
        // view is second-level and below it is not. A first-level view numbered after 11 would
        // break the rules that compare this way.
        EXPECT_EQ(IsSecondLevelView(view), view >= viewFrequencyChart) << view;
    }
    // Ten and three out of fourteen views leave one over, the main window, which belongs to
    // neither level.
    EXPECT_EQ(firstLevel, 10);
    EXPECT_EQ(secondLevel, 3);
}

// Each row is a case of its own and starts from its own state, so the order of the rows means
// nothing and one can be added anywhere in the table.
TEST(CommandRules, AnswerEachCommandWithSelectionsAndAnEffect)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The answer comes back as a value and row.state is const here, so the state before and
        // the state after can be told apart. The rows without a change rely on that: they expect
        // the very selections they began with.
        const CommandOutcome outcome = AnswerCommand(row.state, History(), row.windowView, row.id);
        // The four parts are compared one at a time, so that a failure says whether the
        // selections, the effect, the command or the menu went wrong.
        EXPECT_EQ(outcome.selections, row.expected.selections);
        EXPECT_EQ(outcome.effect, row.expected.effect);
        EXPECT_EQ(outcome.command, row.expected.command);
        // Rows that give no menu change expect the default one, so a command that greys items it
        // should leave alone fails here.
        EXPECT_EQ(outcome.menu, row.expected.menu);
    }
}

// Every help item that a menu offers opens its dialog, in every window; every other menu item
// changes the selections or reaches a view, so no menu item is dead.
TEST(CommandRules, EveryMenuItemHasARule)
{
    // Reads the menus from the resources themselves, so an item added there is tested without a
    // change here, and fails until some window answers it.
    for (const MenuResource& menu : MenuResources()) {
        std::vector<std::uint16_t> ids;
        // Menus nest, so the walk calls itself. A lambda has no name for itself inside its body,
        // hence the `self` parameter; and its return type must be written out, since it could not
        // be deduced while the body already calls it.
        const auto collect = [&ids](auto& self, std::span<const MenuEntry> entries) -> void {
            for (const MenuEntry& entry : entries) {
                // An id of 0 carries no command. Such an entry adds nothing of its own and hands
                // over its children, if it has some.
                if (entry.id == 0)
                    self(self, entry.children);
                else
                    ids.push_back(entry.id);
            }
        };
        // The lambda is passed to itself as the first argument, which is what the recursive call
        // then uses.
        collect(collect, menu.popups);
        for (const std::uint16_t id : ids) {
            // The history's status line is text, always greyed.
            if (id == cmHistoryStatus)
                continue;
            // Names the menu and the item, since the loops below would otherwise report just a
            // view.
            SCOPED_TRACE(std::string(menu.name) + " item " + std::to_string(id));
            // In the main window for About, in a date window for the navigation.
            for (const std::int16_t view : { viewMain, viewChartDate, viewSkipTable }) {
                // The view serves both as the window in front and as the window reached, so
                // nothing is turned down merely for lying behind another window.
                const CommandOutcome outcome = AnswerCommand(In(view), History(), view, id);
                // One window that answers is enough. cmGoForward100, for example, is answered at
                // the latest in the date window, and cmTestNumber35 at the latest in the skip
                // table.
                if (outcome.effect != Effect::None)
                    break;
                // Reached when the view gave no effect. That is fine for the first two views and
                // fails for viewSkipTable, because by then no view is left to try. viewSkipTable
                // must therefore stay last in the list above; a view placed after it would not be
                // waited for.
                EXPECT_NE(view, viewSkipTable) << "no window answers it";
            }
        }
    }
}

// A history of 300 draws that begins with the game's draw 3400, Saturday, March 7, 2026; March
// 2026 begins on a Sunday, so its day D is calendar cell D.
const DrawHistory& LateHistory()
{
    // The draws are all alike because the rows look at dates, which come from a draw's place in
    // the schedule and not from its numbers. The last argument counts the draws of the game that
    // went before: with 3399 of them, index 0 is draw 3400.
    static const DrawHistory history
        = *DrawHistory::FromArchive(std::vector<Draw>(300, Draw { { 1, 2, 3, 4, 5 } }), 3399);
    return history;
}

// A press or a typed number that picked a number on a view (on a date window: a calendar cell).
struct PickRow {
    // Several names read on from the row above, as "and takes a chosen one out" does, so the order
    // of the rows matters to a reader though not to the test.
    const char* name;
    Selections state;
    std::int16_t windowView;
    // A number from 1 to 35 on most picks, a calendar cell counted from 1 on a date window, and 0
    // for a press that hit no cell of the entry grid.
    int number;
    CommandOutcome expected;
    // A reference, so that rows share one history and leave it out unless they need another. It
    // must outlive the table, as the static objects behind History() and LateHistory() do.
    const DrawHistory& history = History();
};

// The outcome of a date window that has moved: the selections given, and the calendar redrawn at
// once with no change to the menus.
constexpr CommandOutcome Redrawn(const Selections& selections)
{
    return { selections, Effect::DirectRedraw, cmDrawCalendar, {} };
}

// In the entry grid a 0 sorts first, so adding 3 to { 0, 0, 9, 20, 31 } gives { 0, 3, 9, 20, 31 },
// and taking 20 out of { 2, 3, 9, 20, 31 } gives { 0, 2, 3, 9, 31 }. On a calendar the cell turns
// into a day through the weekday on which the month begins: in January 1994 cell 14 is day 14 - 6
// = 8, the Saturday of draw 43, while in March 1995 cell 11 is day 11 - 3 = 8, the Wednesday of
// draw 164, slot 2.
const PickRow pickRows[] = {
    { "the conjunction analyzer tests the number", In(viewConjunction, 4), viewConjunction, 17,
        Outcome(In(viewConjunction, 17), Effect::RepaintAnalysisArea) },
    { "the patterns redraw only their strip", In(viewPatterns, 4), viewPatterns, 35,
        Outcome(In(viewPatterns, 35), Effect::DirectRedraw, cmDrawPatterns) },
    { "the entry grid puts a number in the first empty box, in order",
        WithEntry(In(viewEntry), { 0, 0, 9, 20, 31 }), viewEntry, 3,
        Outcome(
            WithEntry(In(viewEntry), { 0, 3, 9, 20, 31 }), Effect::DirectRedraw, cmDrawEntryGrid) },
    { "and takes a chosen one out", WithEntry(In(viewEntry), { 2, 3, 9, 20, 31 }), viewEntry, 20,
        Outcome(
            WithEntry(In(viewEntry), { 0, 2, 3, 9, 31 }), Effect::DirectRedraw, cmDrawEntryGrid) },
    { "a sixth number finds no box", WithEntry(In(viewEntry), { 2, 3, 9, 20, 31 }), viewEntry, 5,
        Outcome(
            WithEntry(In(viewEntry), { 2, 3, 9, 20, 31 }), Effect::DirectRedraw, cmDrawEntryGrid) },
    { "a press on the grid off its cells redraws it", WithEntry(In(viewEntry), { 0, 0, 0, 0, 7 }),
        viewEntry, 0,
        Outcome(
            WithEntry(In(viewEntry), { 0, 0, 0, 0, 7 }), Effect::DirectRedraw, cmDrawEntryGrid) },
    { "only the window in front takes picks", In(viewFrequencyChart, 4), viewChartDate, 9,
        Outcome(In(viewFrequencyChart, 4), Effect::None) },
    { "no number past 35", In(viewConjunction, 4), viewConjunction, 36,
        Outcome(In(viewConjunction, 4), Effect::None) },
    { "a view without picks", In(viewRegression, 4), viewRegression, 9,
        Outcome(In(viewRegression, 4), Effect::None) },
    // The date windows. Draw 42 is Wednesday, January 5, 1994, whose month begins on a
    // Saturday: day D is cell D + 6.
    { "a day with a draw picks it", In(viewChartDate), viewChartDate, 14,
        Redrawn(AtDraw(In(viewChartDate), 43)) },
    { "also the draw shown", In(viewGraphDate), viewGraphDate, 11,
        Redrawn(AtDraw(In(viewGraphDate), 42)) },
    { "a day without a draw picks nothing", In(viewChartDate), viewChartDate, 9,
        Outcome(In(viewChartDate), Effect::None) },
    { "nor does a blank cell", In(viewChartDate), viewChartDate, 1,
        Outcome(In(viewChartDate), Effect::None) },
    { "nor a cell past the page", In(viewChartDate), viewChartDate, 43,
        Outcome(In(viewChartDate), Effect::None) },
    { "nor a day after the newest draw", AtDraw(In(viewChartDate), 370), viewChartDate, 35,
        Outcome(AtDraw(In(viewChartDate), 370), Effect::None) },
    { "nor the date window behind its second level", In(viewFrequencyChart), viewChartDate, 14,
        Outcome(In(viewFrequencyChart), Effect::None) },
    // Draw 370 is Wednesday, February 26, 1997; that month begins on a Saturday too.
    { "the entry date window's slot follows the draw", AtSlot(In(viewEntryDate), 208, 371),
        viewEntryDate, 28, Redrawn(AtSlot(In(viewEntryDate), 207, 371)) },
    // Draw 163, slot 1, is Saturday, March 4, 1995; March 1995 begins on a Wednesday.
    { "the entry date window stops at its first slot", AtSlot(In(viewEntryDate), 1, 371),
        viewEntryDate, 4, Outcome(AtSlot(In(viewEntryDate), 1, 371), Effect::None) },
    { "and picks within its slots", AtSlot(In(viewEntryDate), 1, 371), viewEntryDate, 11,
        Redrawn(AtSlot(In(viewEntryDate), 2, 371)) },
    // Draw 371, the next one, is Saturday, March 1, 1997.
    { "and at the next draw", AtSlot(In(viewEntryDate), 209, 371), viewEntryDate, 11,
        Outcome(AtSlot(In(viewEntryDate), 209, 371), Effect::None) },
    { "a late history: the day of its second draw", AtDraw(In(viewGraphDate), 0), viewGraphDate, 11,
        Redrawn(AtDraw(In(viewGraphDate), 1)), LateHistory() },
    { "a draw of the schedule before the history is none of its own", AtDraw(In(viewGraphDate), 0),
        viewGraphDate, 4, Outcome(AtDraw(In(viewGraphDate), 0), Effect::None), LateHistory() },
};

// A refused pick expects its old selections with Effect::None. This differs from a press that
// changes nothing in the entry grid, which still redraws it.
TEST(CommandRules, AnswerEachPickWithSelectionsAndAnEffect)
{
    for (const PickRow& row : pickRows) {
        SCOPED_TRACE(row.name);
        // The row brings its history along because the same cell means another draw in another
        // history.
        const CommandOutcome outcome
            = AnswerPick(row.state, row.history, row.windowView, row.number);
        EXPECT_EQ(outcome.selections, row.expected.selections);
        EXPECT_EQ(outcome.effect, row.expected.effect);
        EXPECT_EQ(outcome.command, row.expected.command);
    }
}

// A date typed in "Go to Date".
struct DateRow {
    const char* name;
    Selections state;
    std::int16_t windowView;
    // May be a day without a draw, and may lie outside the draws that the window can reach.
    std::chrono::year_month_day date;
    CommandOutcome expected;
    // What the user reads about the choice. It is empty when the date has a draw of its own, and
    // otherwise names the draw shown instead or the range that the date fell out of.
    const char* told; // DateChoiceText
    const DrawHistory& history = History();
};

using std::chrono::year;
using std::chrono::operator/;

// `year { 1995 } / 6 / 3` is June 3, 1995, which is draw 189; June 5 has no draw and falls back to
// the same one. How far a date may go depends on the window: the archive windows end at draw 370,
// while the entry date window runs from draw 163, slot 1, to the next draw, 371, on March 1, 1997.
// So March 7, 1995 gives slot 1 there, and March 1 is refused. The late history's last draw, index
// 299, is 149 weeks and 4 days after March 7, 2026: January 17, 2029.
const DateRow dateRows[] = {
    { "a draw date picks its draw", In(viewChartDate), viewChartDate, year { 1995 } / 6 / 3,
        Redrawn(AtDraw(In(viewChartDate), 189)), "" },
    { "a day without a draw picks the draw before it", In(viewGraphDate), viewGraphDate,
        year { 1995 } / 6 / 5, Redrawn(AtDraw(In(viewGraphDate), 189)),
        "no draw on Monday, June 5, 1995: the draw before it, Saturday, June 3, 1995, is shown" },
    { "the first draw", In(viewChartDate), viewChartDate, year { 1993 } / 4 / 17,
        Redrawn(AtDraw(In(viewChartDate), 0)), "" },
    { "a date before the first draw is refused", In(viewChartDate), viewChartDate,
        year { 1993 } / 4 / 16, Outcome(In(viewChartDate), Effect::None),
        "Friday, April 16, 1993 is before the first draw here: the draws run from Saturday, "
        "April 17, 1993 to Wednesday, February 26, 1997" },
    { "a date after the newest draw is refused", In(viewChartDate), viewChartDate,
        year { 1997 } / 2 / 27, Outcome(In(viewChartDate), Effect::None),
        "Thursday, February 27, 1997 is after the last draw here: the draws run from Saturday, "
        "April 17, 1993 to Wednesday, February 26, 1997" },
    { "the entry date window reaches the next draw", AtSlot(In(viewEntryDate), 208, 371),
        viewEntryDate, year { 1997 } / 3 / 1, Redrawn(AtSlot(In(viewEntryDate), 209, 371)), "" },
    { "and back 208 draws", AtSlot(In(viewEntryDate), 208, 371), viewEntryDate,
        year { 1995 } / 3 / 7, Redrawn(AtSlot(In(viewEntryDate), 1, 371)),
        "no draw on Tuesday, March 7, 1995: the draw before it, Saturday, March 4, 1995, is "
        "shown" },
    { "no further", AtSlot(In(viewEntryDate), 208, 371), viewEntryDate, year { 1995 } / 3 / 1,
        Outcome(AtSlot(In(viewEntryDate), 208, 371), Effect::None),
        "Wednesday, March 1, 1995 is before the first draw here: the draws run from Saturday, "
        "March 4, 1995 to Saturday, March 1, 1997" },
    { "a late history begins at its own first draw", In(viewGraphDate), viewGraphDate,
        year { 2026 } / 3 / 4, Outcome(In(viewGraphDate), Effect::None),
        "Wednesday, March 4, 2026 is before the first draw here: the draws run from Saturday, "
        "March 7, 2026 to Wednesday, January 17, 2029",
        LateHistory() },
    { "and counts from it", In(viewGraphDate), viewGraphDate, year { 2026 } / 3 / 12,
        Redrawn(AtDraw(In(viewGraphDate), 1)),
        "no draw on Thursday, March 12, 2026: the draw before it, Wednesday, March 11, 2026, is "
        "shown",
        LateHistory() },
    { "only the date window in front", In(viewTrendGraph), viewGraphDate, year { 1995 } / 6 / 3,
        Outcome(In(viewTrendGraph), Effect::None), "" },
};

// Each row is checked twice, for the outcome and for the sentence told to the user, so that the
// two cannot come to disagree about the same date.
TEST(CommandRules, GoToDatePicksTheDrawOfTheDateOrTheOneBefore)
{
    for (const DateRow& row : dateRows) {
        SCOPED_TRACE(row.name);
        const CommandOutcome outcome
            = AnswerGoToDate(row.state, row.history, row.windowView, row.date);
        // Compares the whole outcome at once, the menu change included.
        EXPECT_EQ(outcome, row.expected);
        // A window behind its second level has refused the date already and has nothing to tell,
        // so its row ends here and its `told` is not looked at.
        if (row.state.viewState != row.windowView)
            continue;
        // The draws that the window can reach, from which both the choice and the dates in a
        // refusal are taken. It follows from the window as well as the history: with the same 371
        // draws the entry date window has a later first draw than the chart's.
        const DrawRange range = DateWindowRange(row.state, row.history, row.windowView);
        // The choice is made first and then put into words. Both steps get the same range, as the
        // text would otherwise name limits that the choice had not used.
        EXPECT_EQ(DateChoiceText(
                      row.history, range, row.date, ChooseDrawOfDate(row.history, range, row.date)),
            row.told);
    }
}

TEST(CommandRules, ANewRandomSetIsKeptInOrderAndRepainted)
{
    // Starting from the state passed in below means that the numbers are the one field allowed to
    // differ.
    Selections expected = In(viewRandom);
    expected.randomNumbers = { 4, 9, 17, 22, 30 };
    // The set is given out of order, 30 first, so that the test fails if the rule keeps it as it
    // was drawn.
    const CommandOutcome outcome = AnswerRandomSet(In(viewRandom), { 30, 4, 17, 9, 22 });
    EXPECT_EQ(outcome.selections, expected);
    EXPECT_EQ(outcome.effect, Effect::RepaintAnalysisArea);
}

TEST(CommandRules, GreyedSetsHoldTheItemsTheirWindowsOffer)
{
    const auto ids = MenuItemIds(MenuItems::MainWhileAnalysisOpen);
    // The items counted are cmAbout, 10 help items, 6 history items and 6 answers: 1 + 10 + 6 + 6
    // = 23. With the loops below finding each of them, the total leaves no room for an item that
    // does not belong.
    EXPECT_EQ(ids.size(), 23u);
    // The place counts here and not just the presence: cmAbout has to come first in the set.
    EXPECT_EQ(ids.front(), cmAbout);
    for (std::uint16_t help = cmFirstMainHelp; help <= cmLastMainHelp; ++help)
        EXPECT_NE(std::find(ids.begin(), ids.end(), help), ids.end()) << help;
    // The run includes the status line, cmHistoryStatus, though no rule answers it.
    for (std::uint16_t item = cmFirstHistoryItem; item <= cmLastHistoryItem; ++item)
        EXPECT_NE(std::find(ids.begin(), ids.end(), item), ids.end()) << item;
    for (std::uint16_t answer = cmFirstAnswer; answer <= cmLastAnswer; ++answer)
        EXPECT_NE(std::find(ids.begin(), ids.end(), answer), ids.end()) << answer;

    // The chart's and the graph's date windows offer the same moves through the history, so one
    // set of checks serves both.
    for (const MenuItems items :
        { MenuItems::ChartDateWhileChartOpen, MenuItems::GraphDateWhileGraphOpen }) {
        const auto date = MenuItemIds(items);
        // Four moves back and four forward make eight, which the loops below look for by id; the
        // ninth item is checked through the count alone.
        EXPECT_EQ(date.size(), 9u);
        for (std::uint16_t id = cmFirstGoBack; id <= cmLastGoBack; ++id)
            EXPECT_NE(std::find(date.begin(), date.end(), id), date.end()) << id;
        for (std::uint16_t id = cmFirstGoForward; id <= cmLastGoForward; ++id)
            EXPECT_NE(std::find(date.begin(), date.end(), id), date.end()) << id;
    }
    // The entry date window has a single item to grey, where the other two date windows have nine.
    EXPECT_EQ(MenuItemIds(MenuItems::EntryDateWhileEntryOpen).size(), 1u);
    // None is what a command without a menu change stands on, so it must name no items at all.
    EXPECT_TRUE(MenuItemIds(MenuItems::None).empty());
}

// Goes through the buttons by number, which relies on the ten of them being consecutive.
TEST(CommandRules, EveryMainButtonOpensADistinctFirstLevelView)
{
    // The views met so far, so that two buttons leading to the same window are found out.
    std::vector<std::int16_t> seen;
    for (std::uint16_t button = idFrequency; button <= idRandom; ++button) {
        const std::int16_t view = FirstLevelViewOf(button);
        EXPECT_TRUE(IsFirstLevelView(view)) << button;
        // Has to come before the view is added below, or each view would be counted once against
        // itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), view), 0) << button;
        seen.push_back(view);
    }
    // The exit button comes right after the run, 1010 after 1009, and opens no window. viewMain is
    // the answer for it, which is no first-level view and so cannot be taken for one.
    EXPECT_EQ(FirstLevelViewOf(idExitProgram), viewMain);
}

} // namespace
