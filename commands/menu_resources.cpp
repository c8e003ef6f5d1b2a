/*
 * Builds the menu trees of the main window and the analysis windows as compile-time data and finds
 * one by its resource name. Item makes the leaves, which carry a command id, and Popup groups
 * entries through views of arrays declared earlier. Entries refer to their children rather than
 * copy them, so a popup shared by several menus is defined once. The tables hold only ids; what a
 * command does is decided where it is handled.
 */
#include "resources.h"

#include "command_ids.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr MenuEntry Item(std::string_view text, std::uint16_t id)
{
    return MenuEntry { text, id, {} };
}

// The "Number to Test" item that chooses tested number `number`, 1..35.
constexpr MenuEntry TestNumberItem(std::string_view text, int number)
{
    // Relies on cmTestNumber1..cmTestNumber35 being consecutive: number 8 gives cmTestNumber1 + 7.
    // The sum is an int, hence the cast back to the id type.
    return Item(text, static_cast<std::uint16_t>(cmTestNumber1 + number - 1));
}

// A popup carries id 0 in place of a command. The children are kept as a view, so they must be an
// array that lasts as long as the menu, as the ones at namespace scope do.
constexpr MenuEntry Popup(std::string_view text, std::span<const MenuEntry> children)
{
    return MenuEntry { text, 0, children };
}

// "Number to Test": commands cmTestNumber1..cmTestNumber35 select the tested number 1..35,
// seven to a sub-popup. The one-digit numbers 8 and 9 carry two leading blanks so that they line
// up under the two-digit ones; 1..7 have none.
constexpr MenuEntry numbers1To7[] = {
    TestNumberItem("1", 1),
    TestNumberItem("2", 2),
    TestNumberItem("3", 3),
    TestNumberItem("4", 4),
    TestNumberItem("5", 5),
    TestNumberItem("6", 6),
    TestNumberItem("7", 7),
};
constexpr MenuEntry numbers8To14[] = {
    TestNumberItem("  8", 8),
    TestNumberItem("  9", 9),
    TestNumberItem("10", 10),
    TestNumberItem("11", 11),
    TestNumberItem("12", 12),
    TestNumberItem("13", 13),
    TestNumberItem("14", 14),
};
constexpr MenuEntry numbers15To21[] = {
    TestNumberItem("15", 15),
    TestNumberItem("16", 16),
    TestNumberItem("17", 17),
    TestNumberItem("18", 18),
    TestNumberItem("19", 19),
    TestNumberItem("20", 20),
    TestNumberItem("21", 21),
};
constexpr MenuEntry numbers22To28[] = {
    TestNumberItem("22", 22),
    TestNumberItem("23", 23),
    TestNumberItem("24", 24),
    TestNumberItem("25", 25),
    TestNumberItem("26", 26),
    TestNumberItem("27", 27),
    TestNumberItem("28", 28),
};
constexpr MenuEntry numbers29To35[] = {
    TestNumberItem("29", 29),
    TestNumberItem("30", 30),
    TestNumberItem("31", 31),
    TestNumberItem("32", 32),
    TestNumberItem("33", 33),
    TestNumberItem("34", 34),
    TestNumberItem("35", 35),
};
// Each caption spells out the seven numbers inside its sub-popup, so captions and items have to be
// changed together. Five groups of seven cover 1 to 35.
constexpr MenuEntry numberGroups[] = {
    Popup("   1    2    3    4    5    6    7", numbers1To7),
    Popup("   8    9  10  11  12  13  14", numbers8To14),
    Popup(" 15  16  17  18  19  20  21", numbers15To21),
    Popup(" 22  23  24  25  26  27  28", numbers22To28),
    Popup(" 29  30  31  32  33  34  35", numbers29To35),
};
// Shared by menu2, menu9 and menuTrend, which hold copies of this entry that view the same
// numberGroups array.
constexpr MenuEntry numberToTest = Popup("Number to Test", numberGroups);

// "Draws to Test": commands cmPast208Draws..cmSinceFirstDraw select drawsToTest 1..6.
constexpr MenuEntry drawsItems[] = {
    Item("Past 208 Draws", cmPast208Draws),
    Item("Past 104 Draws", cmPast104Draws),
    Item("Past   52 Draws", cmPast52Draws),
    Item("Past   26 Draws", cmPast26Draws),
    Item("Past   13 Draws", cmPast13Draws),
    Item("Since April 17, 1993", cmSinceFirstDraw),
};
constexpr MenuEntry drawsToTest = Popup("Draws to Test", drawsItems);

// "Go Back" and "Go Forward" move the date windows' selection by 100, 200, 500 or 1000 draws.
constexpr MenuEntry goBackItems[] = {
    Item("  100 Draws", cmGoBack100),
    Item("  200 Draws", cmGoBack200),
    Item("  500 Draws", cmGoBack500),
    Item("1000 Draws", cmGoBack1000),
};
constexpr MenuEntry goForwardItems[] = {
    Item("  100 Draws", cmGoForward100),
    Item("  200 Draws", cmGoForward200),
    Item("  500 Draws", cmGoForward500),
    Item("1000 Draws", cmGoForward1000),
};
// Used by menu5 and menu8 alone; the entry date window's menu7 has no such popup.
constexpr MenuEntry goBack = Popup("Go Back", goBackItems);
constexpr MenuEntry goForward = Popup("Go Forward", goForwardItems);

// The main menu: the About box, and every first-level window's help.
constexpr MenuEntry aboutItems[] = {
    Item("About Tallgrass Lottery Analyzer", cmAbout),
};
// The position of an item has no effect on its dialog, which is found by id. The date windows use
// separate ids for their own help: cmChartDateHelp, for one, instead of cmFrequencyChartMainHelp.
constexpr MenuEntry mainHelpItems[] = {
    Item("Frequency Analyzer Help", cmFrequencyHelp),
    Item("Regression Analyzer Help", cmRegressionHelp),
    Item("Conjunction Analyzer Help", cmConjunctionHelp),
    Item("'OVERDUE' Chart Help", cmOverdueHelp),
    Item("Frequency Chart Help", cmFrequencyChartMainHelp),
    Item("'Patterns' Help", cmPatternsHelp),
    Item("Skipping Habit Table Help", cmSkipTableHelp),
    Item("Archives and Trend Graph Help", cmArchivesHelp),
    Item("Enter New or Change Old Data Help", cmEnterDataHelp),
    Item("Random Generator Help", cmRandomHelp),
};
constexpr MenuEntry menum[] = {
    Popup("About", aboutItems),
    Popup("Help", mainHelpItems),
};

// The analysis windows' menus: their shared popups, then "Help" with the window's own help.
constexpr MenuEntry help1[] = { Item("Frequency Analyzer Help", cmFrequencyHelp) };
constexpr MenuEntry help2[] = { Item("Regression Analyzer Help", cmRegressionHelp) };
constexpr MenuEntry help3[] = { Item("Conjunction Analyzer Help", cmConjunctionHelp) };
constexpr MenuEntry help4[] = { Item("'OVERDUE Chart Help", cmOverdueHelp) };
constexpr MenuEntry help5[] = { Item("Frequency Chart - Select Date Help", cmChartDateHelp) };
constexpr MenuEntry help6[] = { Item("Patterns Help", cmPatternsHelp) };
constexpr MenuEntry help7[] = { Item("Entering New or Changing Old Data Help", cmEntryDateHelp) };
constexpr MenuEntry help8[]
    = { Item("Archives and Trend Graph - Select Date Help", cmGraphDateHelp) };
constexpr MenuEntry help9[] = { Item("Skipping Habit Table Help", cmSkipTableHelp) };
constexpr MenuEntry help0[] = { Item("Random Number Generator Help", cmRandomHelp) };
// This and the next two belong to the second-level windows, so their ids differ from those in
// help5, help8 and help7, which LeaveSecondLevel enables again.
constexpr MenuEntry helpChart[] = { Item("Frequency Chart Help", cmFrequencyChartHelp) };
constexpr MenuEntry helpTrend[] = { Item("Trend Graph Help", cmTrendGraphHelp) };
constexpr MenuEntry helpEntry[] = { Item("Enter New or Change Old Data Help", cmEntryHelp) };

constexpr MenuEntry menu1[] = { Popup("Help", help1) };
constexpr MenuEntry menu2[] = { numberToTest, Popup("Help", help2) };
constexpr MenuEntry menu3[] = { Popup("Help", help3) };
constexpr MenuEntry menu4[] = { Popup("Help", help4) };
constexpr MenuEntry menu5[] = { goBack, goForward, Popup("Help", help5) };
constexpr MenuEntry menu6[] = { Popup("Help", help6) };
constexpr MenuEntry menu7[] = { Popup("Help", help7) };
constexpr MenuEntry menu8[] = { goBack, goForward, Popup("Help", help8) };
// The one menu with both selection popups, as the skipping habit table depends on a number and on
// a span of draws.
constexpr MenuEntry menu9[] = { numberToTest, drawsToTest, Popup("Help", help9) };
constexpr MenuEntry menu0[] = { Popup("Help", help0) };
constexpr MenuEntry menuChart[] = { Popup("Help", helpChart) };
constexpr MenuEntry menuTrend[] = { numberToTest, Popup("Help", helpTrend) };
constexpr MenuEntry menuEntry[] = { Popup("Help", helpEntry) };

// The names are the lookup keys and must be unique. menu_1, menu_2 and menu_3 are the chart, trend
// graph and entry menus, quite apart from menu1, menu2 and menu3, so an underscore more or less
// finds another menu.
constexpr MenuResource menus[] = {
    { "menum", menum },
    { "menu1", menu1 },
    { "menu2", menu2 },
    { "menu3", menu3 },
    { "menu4", menu4 },
    { "menu5", menu5 },
    { "menu6", menu6 },
    { "menu7", menu7 },
    { "menu8", menu8 },
    { "menu9", menu9 },
    { "menu0", menu0 },
    { "menu_1", menuChart },
    { "menu_2", menuTrend },
    { "menu_3", menuEntry },
};

} // namespace

std::span<const MenuResource> MenuResources()
{
    return menus;
}

// Compares whole names, case included, and gives null when none matches: "menu4" finds the overdue
// chart's menu, while "menu_4" finds nothing. The pointer refers into the static table and stays
// valid.
const MenuResource* FindMenuResource(std::string_view name)
{
    const auto* found = std::ranges::find(menus, name, &MenuResource::name);
    return found == std::end(menus) ? nullptr : found;
}
