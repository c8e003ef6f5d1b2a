/*
 * Pins the menu, help-dialog and About-box tables to exact ids, texts and sizes, and checks that
 * the tables agree with each other. The menu tests walk trees of MenuEntry, where an entry is
 * either a popup with id 0 and children or a command with a nonzero id and no children. The help
 * tests start from the last popup of each menu and look its command ids up with FindHelpDialog,
 * which ties menus and dialogs together in both directions. Expected values are written out as
 * literals, so a change to a table needs the matching change here.
 */
#include "resources.h"

#include "command_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::pair<int, std::string>>;

// Searches the top level only and needs an exact match, blanks included. The result points into
// the menu's own popups, so it lasts no longer than they do, and it is null when no title fits.
const MenuEntry* FindPopup(const MenuResource& menu, std::string_view title)
{
    for (const MenuEntry& popup : menu.popups)
        if (popup.text == title)
            return &popup;
    return nullptr;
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

// Copies the row into owned strings so that it compares with a vector of literals and prints
// readably when a check fails.
std::vector<std::string> Texts(const DialogRow& row)
{
    return { row.texts.begin(), row.texts.end() };
}

} // namespace

// The cases stand in the order of the resource table, because row i is compared with table entry
// i. A menu that is added, removed or moved must be changed at the same place in both.
TEST(MenuResources, EveryWindowMenuHasItsPopupsAndHelpItems)
{
    struct Case {
        std::string_view name;
        std::vector<std::string> popups;
        Items help;
    };
    const std::vector<Case> cases {
        { "menum", { "About", "Help" },
            { { cmFrequencyHelp, "Frequency Analyzer Help" },
                { cmRegressionHelp, "Regression Analyzer Help" },
                { cmConjunctionHelp, "Conjunction Analyzer Help" },
                { cmOverdueHelp, "'OVERDUE' Chart Help" },
                { cmFrequencyChartMainHelp, "Frequency Chart Help" },
                { cmPatternsHelp, "'Patterns' Help" },
                { cmSkipTableHelp, "Skipping Habit Table Help" },
                { cmArchivesHelp, "Archives and Trend Graph Help" },
                { cmEnterDataHelp, "Enter New or Change Old Data Help" },
                { cmRandomHelp, "Random Generator Help" } } },
        { "menu1", { "Help" }, { { cmFrequencyHelp, "Frequency Analyzer Help" } } },
        { "menu2", { "Number to Test", "Help" },
            { { cmRegressionHelp, "Regression Analyzer Help" } } },
        { "menu3", { "Help" }, { { cmConjunctionHelp, "Conjunction Analyzer Help" } } },
        { "menu4", { "Help" }, { { cmOverdueHelp, "'OVERDUE Chart Help" } } },
        { "menu5", { "Go Back", "Go Forward", "Help" },
            { { cmChartDateHelp, "Frequency Chart - Select Date Help" } } },
        { "menu6", { "Help" }, { { cmPatternsHelp, "Patterns Help" } } },
        { "menu7", { "Help" }, { { cmEntryDateHelp, "Entering New or Changing Old Data Help" } } },
        { "menu8", { "Go Back", "Go Forward", "Help" },
            { { cmGraphDateHelp, "Archives and Trend Graph - Select Date Help" } } },
        { "menu9", { "Number to Test", "Draws to Test", "Help" },
            { { cmSkipTableHelp, "Skipping Habit Table Help" } } },
        { "menu0", { "Help" }, { { cmRandomHelp, "Random Number Generator Help" } } },
        { "menu_1", { "Help" }, { { cmFrequencyChartHelp, "Frequency Chart Help" } } },
        { "menu_2", { "Number to Test", "Help" }, { { cmTrendGraphHelp, "Trend Graph Help" } } },
        { "menu_3", { "Help" }, { { cmEntryHelp, "Enter New or Change Old Data Help" } } },
    };

    // Must be an ASSERT: the loop uses one index for both lists, and a shorter table would be read
    // past its end.
    ASSERT_EQ(MenuResources().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(MenuResources()[i].name, c.name);
        const MenuResource* menu = FindMenuResource(c.name);
        // Compares addresses, not contents: the lookup by name must answer with the table's own
        // entry. Being an ASSERT, it also keeps a null result from being dereferenced below.
        ASSERT_EQ(menu, &MenuResources()[i]);

        std::vector<std::string> popups;
        for (const MenuEntry& popup : menu->popups)
            popups.emplace_back(popup.text);
        EXPECT_EQ(popups, c.popups);
        // Help has to be the last popup, since it is taken by position here and in the help dialog
        // test rather than by its title.
        EXPECT_EQ(CommandItems(menu->popups.back()), c.help);
    }
    // "menu" is a prefix of real names and "menu_4" comes right after the last one, so a lookup
    // that matched loosely would be caught here.
    EXPECT_EQ(FindMenuResource("menu"), nullptr);
    EXPECT_EQ(FindMenuResource("menu_4"), nullptr);
}

TEST(MenuResources, EntriesAreItemsOrPopupsWithCommandsUniqueWithinAMenu)
{
    for (const MenuResource& menu : MenuResources()) {
        SCOPED_TRACE(std::string(menu.name));
        // A stack in place of recursion. Entries come off in reverse order, which does not matter
        // because each check looks at one entry alone.
        std::vector<const MenuEntry*> pending;
        for (const MenuEntry& popup : menu.popups) {
            EXPECT_EQ(popup.id, 0) << popup.text;
            pending.push_back(&popup);
        }
        while (!pending.empty()) {
            const MenuEntry* entry = pending.back();
            pending.pop_back();
            EXPECT_FALSE(entry->text.empty());
            // Both sides must agree: id 0 goes with children, a nonzero id with none. An entry
            // with id 0 and no children gives true against false and fails, as does a command that
            // has children.
            EXPECT_EQ(entry->id == 0, !entry->children.empty()) << entry->text;
            for (const MenuEntry& child : entry->children)
                pending.push_back(&child);
        }

        std::vector<int> ids;
        CollectCommands(menu.popups, ids);
        // A set drops duplicates, so ids 3, 4, 3 would give 2 against 3. The set is built anew for
        // each menu because different menus may share a command, as menum and menu1 do with
        // cmFrequencyHelp.
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    }
}

TEST(MenuResources, NumberToTestOffersAllThirtyFiveNumbersInFiveGroups)
{
    // The uneven blanks belong to the titles and are compared exactly.
    const std::vector<std::string_view> groupTitles {
        "   1    2    3    4    5    6    7",
        "   8    9  10  11  12  13  14",
        " 15  16  17  18  19  20  21",
        " 22  23  24  25  26  27  28",
        " 29  30  31  32  33  34  35",
    };
    for (std::string_view name : { "menu2", "menu9", "menu_2" }) {
        SCOPED_TRACE(std::string(name));
        const MenuEntry* popup = FindPopup(*FindMenuResource(name), "Number to Test");
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->children.size(), groupTitles.size());
        // Runs on through the groups and is not reset, so group g must hold the numbers 7g + 1 to
        // 7g + 7; the last group, g = 4, holds 29 to 35.
        int n = 0;
        for (std::size_t g = 0; g < groupTitles.size(); ++g) {
            const MenuEntry& group = popup->children[g];
            EXPECT_EQ(group.text, groupTitles[g]);
            EXPECT_EQ(group.id, 0);
            ASSERT_EQ(group.children.size(), 7u);
            for (const MenuEntry& item : group.children) {
                ++n;
                // The ids must be consecutive: number 1 has cmTestNumber1 itself and number 35 has
                // cmTestNumber1 + 34.
                EXPECT_EQ(item.id, cmTestNumber1 + n - 1);
                // Only 8 and 9 carry two leading blanks: 7 reads "7", 8 reads "  8" and 10 reads
                // "10".
                const std::string text = (n == 8 || n == 9 ? "  " : "") + std::to_string(n);
                EXPECT_EQ(item.text, text);
            }
        }
        EXPECT_EQ(n, 35);
    }
}

TEST(MenuResources, SpanAndNavigationPopups)
{
    // Blanks are part of these texts too: three stand before a two-digit count and one before a
    // three-digit count.
    const Items draws { { cmPast208Draws, "Past 208 Draws" }, { cmPast104Draws, "Past 104 Draws" },
        { cmPast52Draws, "Past   52 Draws" }, { cmPast26Draws, "Past   26 Draws" },
        { cmPast13Draws, "Past   13 Draws" }, { cmSinceFirstDraw, "Since April 17, 1993" } };
    const MenuEntry* drawsPopup = FindPopup(*FindMenuResource("menu9"), "Draws to Test");
    ASSERT_NE(drawsPopup, nullptr);
    EXPECT_EQ(CommandItems(*drawsPopup), draws);

    const Items back { { cmGoBack100, "  100 Draws" }, { cmGoBack200, "  200 Draws" },
        { cmGoBack500, "  500 Draws" }, { cmGoBack1000, "1000 Draws" } };
    const Items forward { { cmGoForward100, "  100 Draws" }, { cmGoForward200, "  200 Draws" },
        { cmGoForward500, "  500 Draws" }, { cmGoForward1000, "1000 Draws" } };
    for (std::string_view name : { "menu5", "menu8" }) {
        SCOPED_TRACE(std::string(name));
        const MenuResource& menu = *FindMenuResource(name);
        // These two checks come first because the comparisons below dereference the same lookups.
        ASSERT_NE(FindPopup(menu, "Go Back"), nullptr);
        ASSERT_NE(FindPopup(menu, "Go Forward"), nullptr);
        EXPECT_EQ(CommandItems(*FindPopup(menu, "Go Back")), back);
        EXPECT_EQ(CommandItems(*FindPopup(menu, "Go Forward")), forward);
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

TEST(HelpDialogs, TextsStandOneToARowExceptTheSkipTableSelections)
{
    for (const HelpDialogResource& dialog : HelpDialogResources()) {
        SCOPED_TRACE(std::string(dialog.resource));
        EXPECT_FALSE(dialog.caption.empty());
        EXPECT_GT(dialog.widthUnits, 0);
        EXPECT_GT(dialog.heightUnits, 0);
        ASSERT_FALSE(dialog.rows.empty());
        for (const DialogRow& row : dialog.rows) {
            // The skip table help puts several selections side by side in one row, so it is left
            // out here and its rows are compared in full below.
            if (dialog.command != cmSkipTableHelp) {
                EXPECT_EQ(row.texts.size(), 1u);
            }
            for (std::string_view text : row.texts) {
                // Has to stop the test, since front() and back() on an empty text are undefined.
                ASSERT_FALSE(text.empty());
                EXPECT_NE(text.front(), ' ');
                EXPECT_NE(text.back(), ' ');
            }
        }
    }

    const HelpDialogResource& skip = *FindHelpDialog(cmSkipTableHelp);
    const std::vector<std::vector<std::string>> rows {
        { "Analyze Skipping Habit of Drawing of Particular Number during Indicated Number of "
          "Draws." },
        { "Select Number of Draws from 'Draws to Test' Pop-Up Menu." },
        { "Possible Selections:", "1. Past 208 Draws", "2. Past 104 Draws" },
        { "3. Past 52 Draws", "4. Past 26 Draws", "5. Past 13 Draws" },
        { "6. Since Saturday April 17, 1993" },
        { "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
          "'Number to Test' Menu." },
    };
    // Guards the indexing below, where both lists are read with the same index.
    ASSERT_EQ(skip.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Texts(skip.rows[i]), rows[i]) << "row " << i;
}

TEST(HelpDialogs, PinnedResources)
{
    struct Case {
        int command;
        std::string_view resource;
        std::string_view caption;
        int width;
        int height;
        std::size_t rows;
    };
    const Case cases[] = {
        { cmFrequencyHelp, "DIALOG_1", "Frequency Analyses Help", 164, 39, 1 },
        { cmRegressionHelp, "DIALOG_2", "Regression Analyses Help", 274, 151, 7 },
        { cmOverdueHelp, "DIALOG_4", "'OVERDUE' Chart Analyses Help", 186, 86, 2 },
        { cmChartDateHelp, "DIALOG_5a", "Frequency Chart - Select Date Help", 191, 149, 6 },
        { cmEntryHelp, "DIALOG_7b", "Enter New or Change Old Data Help", 280, 121, 5 },
        { cmSkipTableHelp, "DIALOG_9", "Skipping Habit Table Help", 217, 117, 6 },
        { cmRandomHelp, "DIALOG_0", "Random Number Generator Help", 163, 61, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const HelpDialogResource* dialog = FindHelpDialog(static_cast<std::uint16_t>(c.command));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->resource, c.resource);
        EXPECT_EQ(dialog->caption, c.caption);
        EXPECT_EQ(dialog->widthUnits, c.width);
        EXPECT_EQ(dialog->heightUnits, c.height);
        EXPECT_EQ(dialog->rows.size(), c.rows);
    }

    // The two date-selection helps differ by one blank after "Ahead,".
    EXPECT_EQ(FindHelpDialog(cmChartDateHelp)->rows[4].texts[0],
        "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
        "Draw Ahead,8 Draws Ahead, to First Entered Draw (Saturday April 17, 1993), or to Last "
        "Entered Draw.");
    // The ending differs as well: this text has "or to the Last Entered Draw", the one above "or
    // to Last Entered Draw".
    EXPECT_EQ(FindHelpDialog(cmGraphDateHelp)->rows[4].texts[0],
        "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
        "Draw Ahead, 8 Draws Ahead, to First Entered Draw (Saturday April 17, 1993), or to the "
        "Last Entered Draw.");
}

TEST(AboutBox, Layout)
{
    const AboutBoxResource& about = AboutBox();
    EXPECT_EQ(about.caption, "About ");
    EXPECT_EQ(about.fontName, "System");
    EXPECT_EQ(about.fontPointSize, 10);
    EXPECT_EQ(about.widthUnits, 164);
    EXPECT_EQ(about.heightUnits, 145);
    EXPECT_EQ(about.title, "Tallgrass Lottery Analyzer");
    EXPECT_EQ(about.icon, "TG");
    EXPECT_EQ(about.platformLine, "for MS-Windows 3.0 and Up");
    EXPECT_EQ(about.okId, 1);

    const DialogBox& frame = about.frame;
    // Comparing the four numbers as one vector shows all of them in a single failure message.
    EXPECT_EQ(std::vector<int>({ frame.x, frame.y, frame.width, frame.height }),
        std::vector<int>({ 8, 8, 147, 106 }));
    EXPECT_EQ(std::vector<int>({ about.titleAt.x, about.titleAt.y, about.iconAt.x, about.iconAt.y,
                  about.platformLineAt.x, about.platformLineAt.y }),
        std::vector<int>({ 12, 15, 74, 40, 32, 64 }));

    // The texts and the icon stand inside the frame, top to bottom; the OK button is centred
    // below the frame, inside the dialog.
    for (const DialogPoint& p : { about.titleAt, about.iconAt, about.platformLineAt }) {
        // The bounds are strict, so a point on the frame's edge fails. The frame spans x from 8 to
        // 155 and y from 8 to 114. Only the anchor points are tested, not how far a text or the
        // icon reaches from them.
        EXPECT_GT(p.x, frame.x);
        EXPECT_LT(p.x, frame.x + frame.width);
        EXPECT_GT(p.y, frame.y);
        EXPECT_LT(p.y, frame.y + frame.height);
    }
    EXPECT_LT(about.titleAt.y, about.iconAt.y);
    EXPECT_LT(about.iconAt.y, about.platformLineAt.y);
    const DialogBox& ok = about.okButton;
    EXPECT_EQ(std::vector<int>({ ok.x, ok.y, ok.width, ok.height }),
        std::vector<int>({ 62, 121, 40, 18 }));
    // The frame ends at 8 + 106 = 114 and the button starts at 121.
    EXPECT_GT(ok.y, frame.y + frame.height);
    // The button ends at 121 + 18 = 139, within the height of 145.
    EXPECT_LE(ok.y + ok.height, about.heightUnits);
    // Equal margins on both sides, written without a division that could round: 2 * 62 + 40 = 164.
    EXPECT_EQ(2 * ok.x + ok.width, about.widthUnits);
}
