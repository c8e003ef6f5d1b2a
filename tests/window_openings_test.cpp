// How every window opens: from its main-window button (and for a second-level window, its date
// window's view button), in front of the window that opened it, with its caption, its buttons in
// creation order and its help item, and with the items of the window behind it greyed.
#include "app_state.h"
#include "command_window.h"
#include "command_ids.h"
#include "command_rules.h"
#include "main_window.h"
#include "window_factory.h"
#include "window_fixture.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Button {
    std::uint16_t id;
    const char* caption;
    QRect geometry;
};

struct Opening {
    const char* name;
    std::uint16_t mainButton;
    bool secondLevel; // opened from the date window of mainButton with idViewSecondLevel
    std::int16_t viewState;
    const char* title;
    std::vector<Button> buttons;
    std::uint16_t helpItem;
    const char* helpText;
    MenuItems greyedBehind; // the items of the window behind it
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

const std::vector<Button> spanButtons {
    { idSpan208, "208 Draws", { 7, 395, 104, 40 } },
    { idSpan104, "104 Draws", { 111, 395, 104, 40 } },
    { idSpan52, "52 Draws", { 215, 395, 104, 40 } },
    { idSpan26, "26 Draws", { 319, 395, 104, 40 } },
    { idSpan13, "13 Draws", { 423, 395, 104, 40 } },
    { idExit, "Exit", { 527, 395, 105, 40 } },
};

std::vector<Button> ArchiveDateButtons(const char* viewCaption)
{
    return {
        { idViewSecondLevel, viewCaption, { 318, 310, 310, 60 } },
        { idExit, "Exit", { 318, 370, 310, 60 } },
        { idOneDrawBack, "1 Draw Back", { 10, 310, 150, 40 } },
        { idEightDrawsBack, "8 Draws Back", { 10, 350, 150, 40 } },
        { idFirstEnteredDraw, "First Entered Draw", { 10, 390, 150, 40 } },
        { idOneDrawAhead, "1 Draw Ahead", { 160, 310, 150, 40 } },
        { idEightDrawsAhead, "8 Draws Ahead", { 160, 350, 150, 40 } },
        { idLastEnteredDraw, "Last Entered Draw", { 160, 390, 150, 40 } },
    };
}

const MenuItems main = MenuItems::MainWhileAnalysisOpen;

const Opening openings[] = {
    { "Frequency", idFrequency, false, viewFrequency, "Frequency Analyzer", spanButtons,
        cmFrequencyHelp, "Frequency Analyzer Help", main },
    { "Regression", idRegression, false, viewRegression, "Regression Analyzer",
        {
            { idNumberDown, "Number DOWN", { 7, 395, 208, 40 } },
            { idNumberUp, "Number UP", { 215, 395, 208, 40 } },
            { idExit, "Exit", { 423, 395, 209, 40 } },
        },
        cmRegressionHelp, "Regression Analyzer Help", main },
    { "Conjunction", idConjunction, false, viewConjunction, "Conjunction Analyzer", spanButtons,
        cmConjunctionHelp, "Conjunction Analyzer Help", main },
    { "Overdue", idOverdue, false, viewOverdue, "'OVERDUE' Chart",
        { { idExit, "Exit", { 7, 395, 625, 40 } } }, cmOverdueHelp, "'OVERDUE Chart Help", main },
    { "ChartDate", idFrequencyChart, false, viewChartDate, "Frequency Chart - Select Date",
        ArchiveDateButtons("View Chart"), cmChartDateHelp, "Frequency Chart - Select Date Help",
        main },
    { "Patterns", idPatterns, false, viewPatterns, "Patterns",
        { { idExit, "Exit", { 7, 395, 625, 40 } } }, cmPatternsHelp, "Patterns Help", main },
    { "EntryDate", idEnterData, false, viewEntryDate, "Enter New or Change Old Data - Select Date",
        {
            { idViewSecondLevel, "Enter/Change Data", { 318, 310, 310, 60 } },
            { idExit, "Exit", { 318, 370, 310, 60 } },
            { idOneDrawBack, "1 Draw Back", { 10, 310, 150, 40 } },
            { idEightDrawsBack, "8 Draws Back", { 10, 350, 150, 40 } },
            { idOneDrawAhead, "1 Draw Ahead", { 160, 310, 150, 40 } },
            { idEightDrawsAhead, "8 Draws Ahead", { 160, 350, 150, 40 } },
            { idLastEnteredDraw, "Last Entered Draw", { 10, 390, 300, 40 } },
        },
        cmEntryDateHelp, "Entering New or Changing Old Data Help", main },
    { "GraphDate", idArchives, false, viewGraphDate, "Archives - Trend Graph Select Date",
        ArchiveDateButtons("View Graph"), cmGraphDateHelp,
        "Archives and Trend Graph - Select Date Help", main },
    { "SkipTable", idSkipTable, false, viewSkipTable, "Skipping Habit Table",
        {
            { idNumberDown, "Number DN", { 7, 395, 208, 40 } },
            { idNumberUp, "Number UP", { 215, 395, 208, 40 } },
            { idExit, "Exit", { 423, 395, 209, 40 } },
        },
        cmSkipTableHelp, "Skipping Habit Table Help", main },
    { "Random", idRandom, false, viewRandom, "Random Numbers Generator",
        {
            { idGenerateRandom, "Generate New Random Numbers", { 7, 386, 410, 50 } },
            { idExit, "Exit", { 417, 386, 215, 50 } },
        },
        cmRandomHelp, "Random Number Generator Help", main },
    { "FrequencyChart", idFrequencyChart, true, viewFrequencyChart, "Frequency Chart",
        { { idExitToDate, "Exit", { 403, 396, 230, 40 } } }, cmFrequencyChartHelp,
        "Frequency Chart Help", MenuItems::ChartDateWhileChartOpen },
    { "TrendGraph", idArchives, true, viewTrendGraph, "Trend Graph",
        {
            { idNumberDown, "Number DN", { 7, 395, 208, 40 } },
            { idNumberUp, "Number UP", { 215, 395, 208, 40 } },
            { idExitToDate, "Exit", { 423, 395, 209, 40 } },
        },
        cmTrendGraphHelp, "Trend Graph Help", MenuItems::GraphDateWhileGraphOpen },
    { "Entry", idEnterData, true, viewEntry, "Enter New Data",
        {
            { idSaveEntry, "Save New Data and Exit", { 353, 140, 279, 80 } },
            { idExitToDate, "Exit without Saving", { 353, 356, 279, 80 } },
        },
        cmEntryHelp, "Enter New or Change Old Data Help", MenuItems::EntryDateWhileEntryOpen },
};

class WindowOpeningTest : public testing::TestWithParam<Opening> {
protected:
    WindowSession session { CreateFirstLevelWindow };
};

TEST_P(WindowOpeningTest, OpensInFrontWithItsCaptionButtonsAndHelp)
{
    const Opening& opening = GetParam();
    CommandWindow* behind = &session.main;
    CommandWindow* window = session.Open(opening.mainButton);
    ASSERT_NE(window, behind);
    if (opening.secondLevel) {
        behind = window;
        WindowSession::Click(*behind, idViewSecondLevel);
        window = session.shell.FrontWindow();
        ASSERT_NE(window, behind);
        EXPECT_EQ(session.shell.secondLevelWindow(), window);
    } else {
        EXPECT_EQ(session.shell.firstLevelWindow(), window);
    }

    EXPECT_EQ(session.state.viewState, opening.viewState);
    EXPECT_EQ(window->viewState(), opening.viewState);
    EXPECT_EQ(window->windowTitle(), opening.title);
    EXPECT_EQ(window->parentWidget(), behind);
    EXPECT_TRUE(window->isVisible());

    const auto created
        = window->canvasWidget().findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(created.size(), static_cast<qsizetype>(opening.buttons.size()));
    for (std::size_t index = 0; index < opening.buttons.size(); ++index) {
        const Button& button = opening.buttons[index];
        SCOPED_TRACE(button.caption);
        EXPECT_EQ(created[static_cast<qsizetype>(index)], window->Button(button.id));
        EXPECT_EQ(created[static_cast<qsizetype>(index)]->text(), button.caption);
        EXPECT_EQ(created[static_cast<qsizetype>(index)]->geometry(), button.geometry);
    }

    for (const std::uint16_t id : MenuItemIds(opening.greyedBehind))
        EXPECT_FALSE(behind->IsMenuItemEnabled(id)) << id;
    QAction* help = window->MenuAction(opening.helpItem);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), opening.helpText);
    EXPECT_TRUE(help->isEnabled());
    help->trigger();
    EXPECT_EQ(session.dialogs.lastCommand, opening.helpItem);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowOpeningTest, testing::ValuesIn(openings),
    [](const testing::TestParamInfo<Opening>& row) { return std::string(row.param.name); });

} // namespace
