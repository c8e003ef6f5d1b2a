#include "resources.h"

#include "command_ids.h"
#include "view_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// The main menu's "About" popup; its "Help" holds the item of every main-window button.
constexpr MenuEntry aboutItems[] = {
    Item("About Tallgrass Lottery Analyzer", cmAbout),
};
constexpr MenuEntry about = Popup("About", aboutItems);

// The main menu's "History" and "Answers". Each item has its accelerator letter, and the items
// that keys also reach name the key after a tab, where the menu shows it. The last line of
// "History" is text the main window writes ("371 draws, the last on ..."), always greyed.
constexpr MenuEntry historyItems[] = {
    Item("&Merge a Results File...\tCtrl+O", cmMergeResultsFile),
    Item("&Paste Results\tCtrl+V", cmPasteResults),
    Item("Update from the &Web...\tCtrl+U", cmUpdateFromWeb),
    Item("&Undo\tCtrl+Z", cmUndoLastChange),
    Item("&Export the History...", cmExportHistory),
    Item("N draws, the last on WEEKDAY, MONTH D, YYYY", cmHistoryStatus),
};
constexpr MenuEntry history = Popup("&History", historyItems);
constexpr MenuEntry answerItems[] = {
    Item("Check My &Numbers...", cmCheckMyNumbers),
    Item("&Backtest the Charts...", cmBacktestCharts),
    Item("&Fairness of the Draws...", cmFairnessOfDraws),
    Item("&Pairs and Triplets...", cmPairsAndTriplets),
    Item("Build a &Wheel...", cmBuildWheel),
    Item("Check My &Tickets...", cmCheckMyTickets),
};
constexpr MenuEntry answers = Popup("&Answers", answerItems);

constexpr auto mainHelpItems = [] {
    std::array<MenuEntry, mainButtonCount> items {};
    std::size_t count = 0;
    for (const ViewRow* row : MainButtonRows())
        items[count++] = Item(row->onMain.helpText, row->onMain.helpId);
    return items;
}();

constexpr std::size_t viewCount = ViewRows().size();

// Each window's own help item, the one item of its "Help" (the main window's are the buttons').
constexpr auto helpItems = [] {
    std::array<MenuEntry, viewCount> items {};
    for (std::size_t view = 0; view < viewCount; ++view)
        items[view] = Item(ViewRows()[view].menu.helpText, ViewRows()[view].menu.helpId);
    return items;
}();

// A window's popups: the shared ones its row names, then "Help".
struct ViewPopups {
    std::array<MenuEntry, 8> popups {};
    std::size_t count = 0;
};

constexpr auto viewPopups = [] {
    std::array<ViewPopups, viewCount> menus {};
    for (std::size_t view = 0; view < viewCount; ++view) {
        const ViewMenuRow& menu = ViewRows()[view].menu;
        ViewPopups& built = menus[view];
        if (menu.popups & popupAbout)
            built.popups[built.count++] = about;
        if (menu.popups & popupHistory)
            built.popups[built.count++] = history;
        if (menu.popups & popupAnswers)
            built.popups[built.count++] = answers;
        if (menu.popups & popupGoBackAndForward) {
            built.popups[built.count++] = goBack;
            built.popups[built.count++] = goForward;
        }
        if (menu.popups & popupNumberToTest)
            built.popups[built.count++] = numberToTest;
        if (menu.popups & popupDrawsToTest)
            built.popups[built.count++] = drawsToTest;
        built.popups[built.count++] = menu.helpId == 0
            ? Popup("Help", mainHelpItems)
            : Popup("Help", std::span<const MenuEntry>(&helpItems[view], 1));
    }
    return menus;
}();

// In the order of the views' table.
constexpr auto menus = [] {
    std::array<MenuResource, viewCount> resources {};
    for (std::size_t view = 0; view < viewCount; ++view)
        resources[view] = MenuResource { ViewRows()[view].menu.resource,
            std::span<const MenuEntry>(viewPopups[view].popups.data(), viewPopups[view].count) };
    return resources;
}();

} // namespace

std::span<const MenuResource> MenuResources()
{
    return menus;
}

const MenuResource* FindMenuResource(std::string_view name)
{
    const auto found = std::ranges::find(menus, name, &MenuResource::name);
    return found == menus.end() ? nullptr : &*found;
}

const MenuResource* ViewMenuResource(std::int16_t viewState)
{
    const ViewRow* row = FindViewRow(viewState);
    return row ? FindMenuResource(row->menu.resource) : nullptr;
}
