#include "resources.h"

#include "command_ids.h"
#include "command_rules.h"
#include "draw_history.h"
#include "history_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::pair<int, std::string>>;

// Which window builds its bar from which menu resource, and the popups it shows, left to right.
struct WindowMenu {
    std::string_view name;
    std::int16_t view;
    std::vector<std::string> popups;
};

const std::vector<WindowMenu>& WindowMenus()
{
    static const std::vector<WindowMenu> menus {
        { "menum", viewMain, { "About", "&History", "&Answers", "Help" } },
        { "menu1", viewFrequency, { "Help" } },
        { "menu2", viewRegression, { "Number to Test", "Help" } },
        { "menu3", viewConjunction, { "Help" } },
        { "menu4", viewOverdue, { "Help" } },
        { "menu5", viewChartDate, { "Go Back", "Go Forward", "Help" } },
        { "menu6", viewPatterns, { "Help" } },
        { "menu7", viewEntryDate, { "Help" } },
        { "menu8", viewGraphDate, { "Go Back", "Go Forward", "Help" } },
        { "menu9", viewSkipTable, { "Number to Test", "Draws to Test", "Help" } },
        { "menu0", viewRandom, { "Help" } },
        { "menu_1", viewFrequencyChart, { "Help" } },
        { "menu_2", viewTrendGraph, { "Number to Test", "Help" } },
        { "menu_3", viewEntry, { "Help" } },
    };
    return menus;
}

// Searches the top level only and needs an exact match, blanks included. The result points into
// the menu's own popups, so it lasts no longer than they do, and it is null when no title fits.
const MenuEntry* FindPopup(const MenuResource& menu, std::string_view title)
{
    for (const MenuEntry& popup : menu.popups)
        if (popup.text == title)
            return &popup;
    return nullptr;
}

// The popup `title` of menu resource `menuName`, or nullptr when either is missing.
const MenuEntry* FindPopup(std::string_view menuName, std::string_view title)
{
    const MenuResource* menu = FindMenuResource(menuName);
    return menu ? FindPopup(*menu, title) : nullptr;
}

// Takes the direct children only, so a sub-popup would show up as a pair with id 0 and its
// commands would be left out. The texts are copied into std::string so that the list compares
// directly with the literal lists of the tests.
Items CommandItems(const MenuEntry& popup)
{
    Items items;
    for (const MenuEntry& entry : popup.children)
        items.emplace_back(entry.id, std::string(entry.text));
    return items;
}

// Every command id of a menu, sub-popups included, in menu order.
void CollectCommands(std::span<const MenuEntry> entries, std::vector<int>& ids)
{
    for (const MenuEntry& entry : entries) {
        // Id 0 marks a popup, which is no command itself, but the recursive call still gathers
        // what lies under it. A command has no children, so the recursion ends there.
        if (entry.id != 0)
            ids.push_back(entry.id);
        CollectCommands(entry.children, ids);
    }
}

std::vector<int> Commands(const MenuResource& menu)
{
    std::vector<int> ids;
    CollectCommands(menu.popups, ids);
    return ids;
}

// The menus whose Help popup offers `command`.
std::vector<const MenuResource*> MenusOffering(std::uint16_t command)
{
    std::vector<const MenuResource*> menus;
    for (const MenuResource& menu : MenuResources())
        for (const MenuEntry& item : menu.popups.back().children)
            if (item.id == command)
                menus.push_back(&menu);
    return menus;
}

// The texts that `text` puts between single quotes: "the 'Go Back' Menu" holds "Go Back".
std::vector<std::string_view> Quoted(std::string_view text)
{
    std::vector<std::string_view> quoted;
    for (std::size_t open = text.find('\''); open != std::string_view::npos;) {
        const std::size_t close = text.find('\'', open + 1);
        if (close == std::string_view::npos)
            break;
        quoted.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('\'', close + 1);
    }
    return quoted;
}

// Blanks in a menu text line it up in the menu's font; a help text has none of that.
std::string SingleBlanks(std::string_view text)
{
    std::string single;
    for (const char c : text)
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    return single;
}

// The selections while window `view` is in front.
Selections In(std::int16_t view)
{
    Selections state;
    state.viewState = view;
    state.drawsToTest = 1;
    return state;
}

// A dialog fits the 640 x 480 main window it opens over. With the System font of such a screen
// (8 x 16 pixels a character) a dialog unit is 2 pixels each way.
void ExpectFitsTheMainWindow(int widthUnits, int heightUnits)
{
    EXPECT_GT(widthUnits, 0);
    EXPECT_GT(heightUnits, 0);
    EXPECT_LE(2 * widthUnits, 640);
    EXPECT_LE(2 * heightUnits, 480);
}

} // namespace

TEST(MenuResources, EveryWindowFindsItsMenuWithHelpLast)
{
    std::set<std::string_view> names;
    for (const WindowMenu& window : WindowMenus()) {
        SCOPED_TRACE(std::string(window.name));
        const MenuResource* menu = FindMenuResource(window.name);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->name, window.name);
        std::vector<std::string> popups;
        for (const MenuEntry& popup : menu->popups)
            popups.emplace_back(popup.text);
        // The bar puts the last popup at its right end: it must be Help.
        EXPECT_EQ(popups, window.popups);
        names.insert(menu->name);
    }
    // No menu that no window builds.
    EXPECT_EQ(names.size(), MenuResources().size());
    for (const std::string_view unknown : { "", "menu", "menu_4", "MENU1" })
        EXPECT_EQ(FindMenuResource(unknown), nullptr) << unknown;
}

TEST(MenuResources, EntriesAreItemsOrPopupsWithCommandsUniqueWithinAMenu)
{
    for (const MenuResource& menu : MenuResources()) {
        SCOPED_TRACE(std::string(menu.name));
        std::vector<const MenuEntry*> pending;
        for (const MenuEntry& popup : menu.popups) {
            EXPECT_EQ(popup.id, 0) << popup.text;
            pending.push_back(&popup);
        }
        while (!pending.empty()) {
            const MenuEntry* entry = pending.back();
            pending.pop_back();
            EXPECT_FALSE(entry->text.empty());
            EXPECT_EQ(entry->id == 0, !entry->children.empty()) << entry->text;
            for (const MenuEntry& child : entry->children)
                pending.push_back(&child);
        }

        // A window keeps its menu actions by command id; a second item with the same id would
        // escape the greying.
        const std::vector<int> ids = Commands(menu);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    }
}

// Each item does something in the window that shows it: a help item opens its own dialog there.
TEST(MenuResources, EveryItemIsAnsweredInItsWindow)
{
    const DrawHistory history = BuiltInHistory();
    for (const WindowMenu& window : WindowMenus()) {
        const MenuResource* menu = FindMenuResource(window.name);
        ASSERT_NE(menu, nullptr) << window.name;
        for (const int id : Commands(*menu)) {
            SCOPED_TRACE(std::string(window.name) + " item " + std::to_string(id));
            // The history's status line is text, always greyed.
            if (id == cmHistoryStatus)
                continue;
            const auto command = static_cast<std::uint16_t>(id);
            const CommandOutcome outcome
                = AnswerCommand(In(window.view), history, window.view, command);
            EXPECT_NE(outcome.effect, Effect::None);
            if (FindHelpDialog(command) || command == cmAbout) {
                EXPECT_EQ(outcome.effect, Effect::ShowDialog);
                EXPECT_EQ(outcome.command, command);
            }
        }
    }
}

// What the rules grey while a window stands in front of another is every item of the menu
// behind: greying an id the menu lacks would leave one of its items working.
TEST(MenuResources, GreyedSetsAreTheWholeMenuBehind)
{
    const std::tuple<MenuItems, std::int16_t, std::string_view> sets[] = {
        { MenuItems::MainWhileAnalysisOpen, viewMain, "menum" },
        { MenuItems::DateWhileSecondOpen, viewChartDate, "menu5" },
        { MenuItems::DateWhileSecondOpen, viewEntryDate, "menu7" },
        { MenuItems::DateWhileSecondOpen, viewGraphDate, "menu8" },
    };
    for (const auto& [items, dateView, name] : sets) {
        SCOPED_TRACE(std::string(name));
        const MenuResource* menu = FindMenuResource(name);
        ASSERT_NE(menu, nullptr);
        const std::span<const std::uint16_t> greyed = MenuItemIds(items, dateView);
        const std::vector<int> offered = Commands(*menu);
        EXPECT_EQ(std::set<int>(greyed.begin(), greyed.end()),
            std::set<int>(offered.begin(), offered.end()));
        EXPECT_EQ(greyed.size(), offered.size());
    }
}

// The texts the user reads on the items, other than those of the shared popups below. Several
// help items read differently in the main menu and in their own window's menu.
TEST(MenuResources, ItemCaptions)
{
    const std::vector<std::pair<std::string_view, Items>> menus {
        { "menum",
            { { cmAbout, "About Tallgrass Lottery Analyzer" },
                { cmMergeResultsFile, "&Merge a Results File...\tCtrl+O" },
                { cmPasteResults, "&Paste Results\tCtrl+V" },
                { cmUpdateFromWeb, "Update from the &Web...\tCtrl+U" },
                { cmUndoLastChange, "&Undo\tCtrl+Z" },
                { cmExportHistory, "&Export the History..." },
                { cmHistoryStatus, "N draws, the last on WEEKDAY, MONTH D, YYYY" },
                { cmCheckMyNumbers, "Check My &Numbers..." },
                { cmBacktestCharts, "&Backtest the Charts..." },
                { cmFairnessOfDraws, "&Fairness of the Draws..." },
                { cmPairsAndTriplets, "&Pairs and Triplets..." },
                { cmBuildWheel, "Build a &Wheel..." }, { cmCheckMyTickets, "Check My &Tickets..." },
                { cmFrequencyHelp, "Frequency Analyzer Help" },
                { cmRegressionHelp, "Regression Analyzer Help" },
                { cmConjunctionHelp, "Conjunction Analyzer Help" },
                { cmOverdueHelp, "'OVERDUE' Chart Help" },
                { cmFrequencyChartMainHelp, "Frequency Chart Help" },
                { cmPatternsHelp, "'Patterns' Help" },
                { cmSkipTableHelp, "Skipping Habit Table Help" },
                { cmArchivesHelp, "Archives and Trend Graph Help" },
                { cmEnterDataHelp, "Enter New or Change Old Data Help" },
                { cmRandomHelp, "Random Generator Help" } } },
        { "menu1", { { cmFrequencyHelp, "Frequency Analyzer Help" } } },
        { "menu2", { { cmRegressionHelp, "Regression Analyzer Help" } } },
        { "menu3", { { cmConjunctionHelp, "Conjunction Analyzer Help" } } },
        { "menu4", { { cmOverdueHelp, "'OVERDUE Chart Help" } } },
        { "menu5", { { cmChartDateHelp, "Frequency Chart - Select Date Help" } } },
        { "menu6", { { cmPatternsHelp, "Patterns Help" } } },
        { "menu7", { { cmEntryDateHelp, "Entering New or Changing Old Data Help" } } },
        { "menu8", { { cmGraphDateHelp, "Archives and Trend Graph - Select Date Help" } } },
        { "menu9", { { cmSkipTableHelp, "Skipping Habit Table Help" } } },
        { "menu0", { { cmRandomHelp, "Random Number Generator Help" } } },
        { "menu_1", { { cmFrequencyChartHelp, "Frequency Chart Help" } } },
        { "menu_2", { { cmTrendGraphHelp, "Trend Graph Help" } } },
        { "menu_3", { { cmEntryHelp, "Enter New or Change Old Data Help" } } },
    };
    ASSERT_EQ(menus.size(), MenuResources().size());
    for (const auto& [name, expected] : menus) {
        SCOPED_TRACE(std::string(name));
        const MenuResource* menu = FindMenuResource(name);
        ASSERT_NE(menu, nullptr);
        Items items;
        for (const MenuEntry& popup : menu->popups) {
            const bool shared = popup.text == "Number to Test" || popup.text == "Draws to Test"
                || popup.text == "Go Back" || popup.text == "Go Forward";
            if (shared)
                continue;
            const Items own = CommandItems(popup);
            items.insert(items.end(), own.begin(), own.end());
        }
        EXPECT_EQ(items, expected);
    }
}

TEST(MenuResources, NumberToTestOffersAllThirtyFiveNumbersInFiveGroups)
{
    const std::vector<std::string_view> groupTitles {
        "   1    2    3    4    5    6    7",
        "   8    9  10  11  12  13  14",
        " 15  16  17  18  19  20  21",
        " 22  23  24  25  26  27  28",
        " 29  30  31  32  33  34  35",
    };
    for (std::string_view name : { "menu2", "menu9", "menu_2" }) {
        SCOPED_TRACE(std::string(name));
        const MenuEntry* popup = FindPopup(name, "Number to Test");
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->children.size(), groupTitles.size());
        int n = 0;
        for (std::size_t g = 0; g < groupTitles.size(); ++g) {
            const MenuEntry& group = popup->children[g];
            EXPECT_EQ(group.text, groupTitles[g]);
            EXPECT_EQ(group.id, 0);
            ASSERT_EQ(group.children.size(), 7u);
            for (const MenuEntry& item : group.children) {
                ++n;
                EXPECT_EQ(item.id, cmTestNumber1 + n - 1);
                // 8 and 9 line up under the two-digit numbers of their group.
                const std::string text = (n == 8 || n == 9 ? "  " : "") + std::to_string(n);
                EXPECT_EQ(item.text, text);
            }
        }
        EXPECT_EQ(n, 35);
    }
}

TEST(MenuResources, SpanAndNavigationPopups)
{
    struct Case {
        std::string_view popup;
        std::vector<std::string_view> menus;
        Items items;
    };
    const Case cases[] = {
        { "Draws to Test", { "menu9" },
            { { cmPast208Draws, "Past 208 Draws" }, { cmPast104Draws, "Past 104 Draws" },
                { cmPast52Draws, "Past   52 Draws" }, { cmPast26Draws, "Past   26 Draws" },
                { cmPast13Draws, "Past   13 Draws" },
                { cmSinceFirstDraw, "Since April 17, 1993" } } },
        { "Go Back", { "menu5", "menu8" },
            { { cmGoBack100, "  100 Draws" }, { cmGoBack200, "  200 Draws" },
                { cmGoBack500, "  500 Draws" }, { cmGoBack1000, "1000 Draws" } } },
        { "Go Forward", { "menu5", "menu8" },
            { { cmGoForward100, "  100 Draws" }, { cmGoForward200, "  200 Draws" },
                { cmGoForward500, "  500 Draws" }, { cmGoForward1000, "1000 Draws" } } },
    };
    for (const Case& c : cases) {
        for (const std::string_view name : c.menus) {
            SCOPED_TRACE(std::string(name) + " " + std::string(c.popup));
            const MenuEntry* popup = FindPopup(name, c.popup);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(CommandItems(*popup), c.items);
        }
    }

    // Draws to Test's k-th item selects row k of the spans.
    const MenuEntry* draws = FindPopup("menu9", "Draws to Test");
    ASSERT_NE(draws, nullptr);
    const DrawHistory history = BuiltInHistory();
    for (std::size_t k = 0; k < draws->children.size(); ++k) {
        const CommandOutcome outcome
            = AnswerCommand(In(viewSkipTable), history, viewSkipTable, draws->children[k].id);
        EXPECT_EQ(outcome.selections.drawsToTest, static_cast<int>(k + 1))
            << draws->children[k].text;
    }
}

TEST(HelpDialogs, EveryHelpItemOpensADialogAndEveryDialogIsOffered)
{
    // Gathers the help commands that the menus offer. The loop proves that each has a dialog;
    // comparing the sets further down proves that no dialog is left without a menu item.
    std::set<int> offered;
    for (const MenuResource& menu : MenuResources())
        for (const MenuEntry& item : menu.popups.back().children) {
            SCOPED_TRACE(std::string(menu.name) + " " + std::string(item.text));
            const HelpDialogResource* dialog = FindHelpDialog(item.id);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->command, item.id);
            offered.insert(item.id);
        }

    std::set<int> commands;
    std::set<std::string_view> names;
    for (const HelpDialogResource& dialog : HelpDialogResources()) {
        commands.insert(dialog.command);
        names.insert(dialog.resource);
    }
    EXPECT_EQ(commands, offered);
    // A command or resource name used by two dialogs would collapse in its set and make the set
    // smaller than the table.
    EXPECT_EQ(commands.size(), HelpDialogResources().size());
    EXPECT_EQ(names.size(), HelpDialogResources().size());
    // cmAbout is a command without a help dialog, and the other id lies just past cmLastMainHelp;
    // both lookups must give null.
    EXPECT_EQ(FindHelpDialog(cmAbout), nullptr);
    EXPECT_EQ(FindHelpDialog(cmLastMainHelp + 1), nullptr);
}

// The captions the user reads on the dialogs' title bars; two pairs of dialogs share one.
TEST(HelpDialogs, Captions)
{
    const Items captions {
        { cmFrequencyHelp, "Frequency Analyses Help" },
        { cmRegressionHelp, "Regression Analyses Help" },
        { cmConjunctionHelp, "Conjunction Analyses Help" },
        { cmOverdueHelp, "'OVERDUE' Chart Analyses Help" },
        { cmFrequencyChartMainHelp, "Frequency Chart Help" },
        { cmChartDateHelp, "Frequency Chart - Select Date Help" },
        { cmFrequencyChartHelp, "Frequency Chart Help" },
        { cmPatternsHelp, "'PATTERNS' Analyses Help" },
        { cmEnterDataHelp, "Enter New or Change Old Data Help" },
        { cmEntryDateHelp, "Enter New or Change Old Data - Select Date Help" },
        { cmEntryHelp, "Enter New or Change Old Data Help" },
        { cmArchivesHelp, "Archives and Trend Graph Help" },
        { cmGraphDateHelp, "Archives and Trend Graph - Select Date Help" },
        { cmTrendGraphHelp, "Trend Graph Help" },
        { cmSkipTableHelp, "Skipping Habit Table Help" },
        { cmRandomHelp, "Random Number Generator Help" },
    };
    Items found;
    for (const auto& [command, caption] : captions) {
        const HelpDialogResource* dialog = FindHelpDialog(static_cast<std::uint16_t>(command));
        ASSERT_NE(dialog, nullptr) << caption;
        found.emplace_back(command, std::string(dialog->caption));
    }
    EXPECT_EQ(found, captions);
    EXPECT_EQ(HelpDialogResources().size(), captions.size());
}

TEST(HelpDialogs, TextsStandOneToARowAndTheDialogFitsTheScreen)
{
    for (const HelpDialogResource& dialog : HelpDialogResources()) {
        SCOPED_TRACE(std::string(dialog.resource));
        ExpectFitsTheMainWindow(dialog.widthUnits, dialog.heightUnits);
        // Room for the OK button (40 x 18) under at least one line of text.
        EXPECT_GE(dialog.widthUnits, 40);
        EXPECT_GT(dialog.heightUnits, 18);
        ASSERT_FALSE(dialog.rows.empty());
        for (const DialogRow& row : dialog.rows) {
            // Only the skipping habit help sets texts side by side, for its list of spans.
            if (dialog.command != cmSkipTableHelp) {
                EXPECT_EQ(row.texts.size(), 1u);
            }
            for (std::string_view text : row.texts) {
                ASSERT_FALSE(text.empty());
                // The texts wrap in their boxes: a blank at either end would show as a gap.
                EXPECT_NE(text.front(), ' ');
                EXPECT_NE(text.back(), ' ');
            }
        }
    }
}

// A help text that sends the user to a popup ('Number to Test' Menu) names one that the windows
// offering the help have.
TEST(HelpDialogs, PopupsNamedInTheTextsAreOnTheirWindowsMenus)
{
    std::set<std::string_view> popupTitles;
    for (const MenuResource& menu : MenuResources())
        for (const MenuEntry& popup : menu.popups)
            popupTitles.insert(popup.text);

    int named = 0;
    for (const HelpDialogResource& dialog : HelpDialogResources()) {
        SCOPED_TRACE(std::string(dialog.resource));
        for (const DialogRow& row : dialog.rows)
            for (const std::string_view text : row.texts)
                for (const std::string_view quoted : Quoted(text)) {
                    if (!popupTitles.contains(quoted))
                        continue;
                    ++named;
                    int windows = 0;
                    for (const MenuResource* menu : MenusOffering(dialog.command)) {
                        // The main menu only gathers the first-level windows' helps.
                        if (menu->name == "menum")
                            continue;
                        ++windows;
                        EXPECT_NE(FindPopup(*menu, quoted), nullptr)
                            << std::string(quoted) << " in " << std::string(menu->name);
                    }
                    EXPECT_GT(windows, 0) << std::string(quoted);
                }
    }
    // Number to Test in three helps, Draws to Test in one, Go Back and Go Forward in two each:
    // fewer would mean the quotes were not found.
    EXPECT_EQ(named, 3 + 1 + 2 * 2);
}

// The skipping habit help lists, three to a row after "Possible Selections:", the spans that its
// Draws to Test menu offers, numbered in the menu's order.
TEST(HelpDialogs, SkipTableHelpListsTheDrawsToTestMenu)
{
    const HelpDialogResource& skip = *FindHelpDialog(cmSkipTableHelp);
    std::vector<std::size_t> widths;
    std::vector<std::string> selections;
    for (const DialogRow& row : skip.rows) {
        widths.push_back(row.texts.size());
        for (const std::string_view text : row.texts)
            if (!text.empty() && text.front() >= '1' && text.front() <= '9')
                selections.emplace_back(text);
    }
    EXPECT_EQ(widths, (std::vector<std::size_t> { 1, 1, 3, 3, 1, 1 }));
    EXPECT_EQ(skip.rows[2].texts[0], "Possible Selections:");

    const MenuEntry* draws = FindPopup("menu9", "Draws to Test");
    ASSERT_NE(draws, nullptr);
    ASSERT_EQ(selections.size(), draws->children.size());
    for (std::size_t k = 0; k + 1 < draws->children.size(); ++k)
        EXPECT_EQ(
            selections[k], std::to_string(k + 1) + ". " + SingleBlanks(draws->children[k].text));
    // The help names the weekday of the first draw; the menu has no room for it.
    EXPECT_EQ(selections.back(), "6. Since Saturday April 17, 1993");
}

// The two date-selection helps differ by one blank after "Ahead,": the chart's has none.
TEST(HelpDialogs, DateSelectionHelpsKeepTheirOwnSpacing)
{
    const auto text
        = [](std::uint16_t command) { return FindHelpDialog(command)->rows[4].texts[0]; };
    EXPECT_NE(text(cmChartDateHelp).find("1 Draw Ahead,8 Draws Ahead,"), std::string_view::npos);
    EXPECT_NE(text(cmGraphDateHelp).find("1 Draw Ahead, 8 Draws Ahead,"), std::string_view::npos);
}

TEST(AboutBox, TextsTheUserReads)
{
    const AboutBoxResource& about = AboutBox();
    EXPECT_EQ(about.caption, "About "); // with its trailing blank
    EXPECT_EQ(about.title, "Tallgrass Lottery Analyzer");
    EXPECT_EQ(about.platformLine, "for MS-Windows 3.0 and Up");
    EXPECT_EQ(about.fontPointSize, 10);
}

TEST(AboutBox, ItemsStandCentredInTheFrameAboveTheOkButton)
{
    const AboutBoxResource& about = AboutBox();
    ExpectFitsTheMainWindow(about.widthUnits, about.heightUnits);
    const DialogBox& frame = about.frame;
    EXPECT_GT(frame.x, 0);
    EXPECT_GT(frame.y, 0);
    EXPECT_LE(frame.x + frame.width, about.widthUnits);

    // The texts and the icon stand inside the frame, top to bottom. A centred text's box
    // reaches as far past the frame's middle as its point stands before it, so the point must
    // stand left of the middle.
    for (const DialogPoint& p : { about.titleAt, about.iconAt, about.platformLineAt }) {
        EXPECT_GT(p.x, frame.x);
        EXPECT_LT(2 * (p.x - frame.x), frame.width);
        EXPECT_GT(p.y, frame.y);
        EXPECT_LT(p.y, frame.y + frame.height);
    }
    EXPECT_LT(about.titleAt.y, about.iconAt.y);
    EXPECT_LT(about.iconAt.y, about.platformLineAt.y);
    // The icon, 32 pixels wide, is 16 units: its middle is the frame's, to within a unit.
    EXPECT_LE(std::abs(2 * (about.iconAt.x + 8) - (2 * frame.x + frame.width)), 2);

    // The OK button, of the help dialogs' size, is centred below the frame inside the dialog.
    const DialogBox& ok = about.okButton;
    EXPECT_EQ(ok.width, 40);
    EXPECT_EQ(ok.height, 18);
    EXPECT_GT(ok.y, frame.y + frame.height);
    EXPECT_LE(ok.y + ok.height, about.heightUnits);
    EXPECT_EQ(2 * ok.x + ok.width, about.widthUnits);
}

// The History and Answers popups and each of their items carry an accelerator letter of their
// own within their popup, so that Alt and the keys reach every item; the status line, which is
// greyed text, has none.
TEST(MenuResources, HistoryAndAnswersItemsHaveAcceleratorLettersOfTheirOwn)
{
    const MenuResource* menu = FindMenuResource("menum");
    ASSERT_NE(menu, nullptr);
    const auto letter = [](std::string_view text) {
        const std::size_t at = text.find('&');
        return at == std::string_view::npos || at + 1 >= text.size()
            ? '\0'
            : static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
    };
    std::set<char> popupLetters;
    int checked = 0;
    for (const std::string_view title : { "&History", "&Answers" }) {
        const MenuEntry* popup = FindPopup(*menu, title);
        ASSERT_NE(popup, nullptr) << std::string(title);
        EXPECT_TRUE(popupLetters.insert(letter(title)).second) << std::string(title);
        std::set<char> letters;
        for (const MenuEntry& item : popup->children) {
            SCOPED_TRACE(std::string(item.text));
            if (item.id == cmHistoryStatus) {
                EXPECT_EQ(letter(item.text), '\0');
                continue;
            }
            EXPECT_NE(letter(item.text), '\0');
            EXPECT_TRUE(letters.insert(letter(item.text)).second);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5 + 6);
    // Nothing else in the main menu takes Alt and the letters of the two popups.
    for (const MenuEntry& popup : menu->popups) {
        if (popup.text != "&History" && popup.text != "&Answers") {
            EXPECT_EQ(letter(popup.text), '\0') << std::string(popup.text);
        }
    }
}

TEST(HistoryStatus, CountsTheDrawsAndDatesTheLast)
{
    EXPECT_EQ(
        HistoryStatusText(BuiltInHistory()), "371 draws, the last on Wednesday, February 26, 1997");
    // 208 draws from the game's draw 1001 on: the last is draw 1208, a day of one digit.
    const DrawHistory built = BuiltInHistory();
    std::vector<Draw> archive(built.Archive().begin(), built.Archive().begin() + 208);
    const std::optional<DrawHistory> later = DrawHistory::FromArchive(archive, 1000);
    ASSERT_TRUE(later);
    EXPECT_EQ(HistoryStatusText(*later), "208 draws, the last on Saturday, March 5, 2005");
}
