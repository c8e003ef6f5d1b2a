#include "resources.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr MenuEntry Item(std::string_view text, std::uint16_t id)
{
    return MenuEntry { text, id, {} };
}

constexpr MenuEntry Popup(std::string_view text, std::span<const MenuEntry> children)
{
    return MenuEntry { text, 0, children };
}

// "Number to Test": commands 601..635 select the tested number 1..35, seven to a sub-popup.
// The one-digit numbers 8 and 9 carry two leading blanks so that they line up under the
// two-digit ones; 1..7 have none.
constexpr MenuEntry numbers1To7[] = {
    Item("1", 601),
    Item("2", 602),
    Item("3", 603),
    Item("4", 604),
    Item("5", 605),
    Item("6", 606),
    Item("7", 607),
};
constexpr MenuEntry numbers8To14[] = {
    Item("  8", 608),
    Item("  9", 609),
    Item("10", 610),
    Item("11", 611),
    Item("12", 612),
    Item("13", 613),
    Item("14", 614),
};
constexpr MenuEntry numbers15To21[] = {
    Item("15", 615),
    Item("16", 616),
    Item("17", 617),
    Item("18", 618),
    Item("19", 619),
    Item("20", 620),
    Item("21", 621),
};
constexpr MenuEntry numbers22To28[] = {
    Item("22", 622),
    Item("23", 623),
    Item("24", 624),
    Item("25", 625),
    Item("26", 626),
    Item("27", 627),
    Item("28", 628),
};
constexpr MenuEntry numbers29To35[] = {
    Item("29", 629),
    Item("30", 630),
    Item("31", 631),
    Item("32", 632),
    Item("33", 633),
    Item("34", 634),
    Item("35", 635),
};
constexpr MenuEntry numberGroups[] = {
    Popup("   1    2    3    4    5    6    7", numbers1To7),
    Popup("   8    9  10  11  12  13  14", numbers8To14),
    Popup(" 15  16  17  18  19  20  21", numbers15To21),
    Popup(" 22  23  24  25  26  27  28", numbers22To28),
    Popup(" 29  30  31  32  33  34  35", numbers29To35),
};
constexpr MenuEntry numberToTest = Popup("Number to Test", numberGroups);

// "Draws to Test": commands 101..106 select drawsToTest 1..6.
constexpr MenuEntry drawsItems[] = {
    Item("Past 208 Draws", 101),
    Item("Past 104 Draws", 102),
    Item("Past   52 Draws", 103),
    Item("Past   26 Draws", 104),
    Item("Past   13 Draws", 105),
    Item("Since April 17, 1993", 106),
};
constexpr MenuEntry drawsToTest = Popup("Draws to Test", drawsItems);

// "Go Back" (301..304) and "Go Forward" (401..404) move the date windows' selection by 100,
// 200, 500 or 1000 draws.
constexpr MenuEntry goBackItems[] = {
    Item("  100 Draws", 301),
    Item("  200 Draws", 302),
    Item("  500 Draws", 303),
    Item("1000 Draws", 304),
};
constexpr MenuEntry goForwardItems[] = {
    Item("  100 Draws", 401),
    Item("  200 Draws", 402),
    Item("  500 Draws", 403),
    Item("1000 Draws", 404),
};
constexpr MenuEntry goBack = Popup("Go Back", goBackItems);
constexpr MenuEntry goForward = Popup("Go Forward", goForwardItems);

// The main menu: the About box, and every first-level window's help.
constexpr MenuEntry aboutItems[] = {
    Item("About Tallgrass Lottery Analyzer", 12),
};
constexpr MenuEntry mainHelpItems[] = {
    Item("Frequency Analyzer Help", 109),
    Item("Regression Analyzer Help", 110),
    Item("Conjunction Analyzer Help", 111),
    Item("'OVERDUE' Chart Help", 112),
    Item("Frequency Chart Help", 113),
    Item("'Patterns' Help", 114),
    Item("Skipping Habit Table Help", 117),
    Item("Archives and Trend Graph Help", 116),
    Item("Enter New or Change Old Data Help", 115),
    Item("Random Generator Help", 118),
};
constexpr MenuEntry menum[] = {
    Popup("About", aboutItems),
    Popup("Help", mainHelpItems),
};

// The analysis windows' menus: their shared popups, then "Help" with the window's own help.
constexpr MenuEntry help1[] = { Item("Frequency Analyzer Help", 109) };
constexpr MenuEntry help2[] = { Item("Regression Analyzer Help", 110) };
constexpr MenuEntry help3[] = { Item("Conjunction Analyzer Help", 111) };
constexpr MenuEntry help4[] = { Item("'OVERDUE Chart Help", 112) };
constexpr MenuEntry help5[] = { Item("Frequency Chart - Select Date Help", 1131) };
constexpr MenuEntry help6[] = { Item("Patterns Help", 114) };
constexpr MenuEntry help7[] = { Item("Entering New or Changing Old Data Help", 1151) };
constexpr MenuEntry help8[] = { Item("Archives and Trend Graph - Select Date Help", 1161) };
constexpr MenuEntry help9[] = { Item("Skipping Habit Table Help", 117) };
constexpr MenuEntry help0[] = { Item("Random Number Generator Help", 118) };
constexpr MenuEntry helpChart[] = { Item("Frequency Chart Help", 1132) };
constexpr MenuEntry helpTrend[] = { Item("Trend Graph Help", 1162) };
constexpr MenuEntry helpEntry[] = { Item("Enter New or Change Old Data Help", 1152) };

constexpr MenuEntry menu1[] = { Popup("Help", help1) };
constexpr MenuEntry menu2[] = { numberToTest, Popup("Help", help2) };
constexpr MenuEntry menu3[] = { Popup("Help", help3) };
constexpr MenuEntry menu4[] = { Popup("Help", help4) };
constexpr MenuEntry menu5[] = { goBack, goForward, Popup("Help", help5) };
constexpr MenuEntry menu6[] = { Popup("Help", help6) };
constexpr MenuEntry menu7[] = { Popup("Help", help7) };
constexpr MenuEntry menu8[] = { goBack, goForward, Popup("Help", help8) };
constexpr MenuEntry menu9[] = { numberToTest, drawsToTest, Popup("Help", help9) };
constexpr MenuEntry menu0[] = { Popup("Help", help0) };
constexpr MenuEntry menuChart[] = { Popup("Help", helpChart) };
constexpr MenuEntry menuTrend[] = { numberToTest, Popup("Help", helpTrend) };
constexpr MenuEntry menuEntry[] = { Popup("Help", helpEntry) };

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

const MenuResource* FindMenuResource(std::string_view name)
{
    const auto* found = std::ranges::find(menus, name, &MenuResource::name);
    return found == std::end(menus) ? nullptr : found;
}
