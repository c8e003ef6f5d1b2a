/*
 * Holds the texts and sizes of the help dialogs and the About box as compile-time data. Strings
 * are grouped into rows, and rows into a dialogs entry keyed by the command id that shows it. Rows
 * and entries are views into the arrays above them, so those arrays must keep static storage and
 * come before the tables that use them. FindHelpDialog leads from a command id to its dialog and
 * answers null for an id without one.
 */
#include "resources.h"

#include "command_ids.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace {

// Rows of a dialog whose texts stand one to a row.
template <std::size_t N>
constexpr std::array<DialogRow, N> OneTextPerRow(const std::string_view (&texts)[N])
{
    // Each row is a one-element view of texts[i], not a copy, so texts must outlive the rows, as
    // the namespace-scope arrays below do. Three texts give three rows, in the same order.
    std::array<DialogRow, N> rows {};
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = DialogRow { std::span<const std::string_view>(&texts[i], 1) };
    return rows;
}

constexpr std::string_view texts1[] = {
    "Analyze how many Times Numbers were drawn during Indicated Number of Draws.",
};
constexpr auto rows1 = OneTextPerRow(texts1);
// Neighbouring literals without a comma between them join into one string, so these thirteen
// literals make seven texts and rows2 has seven rows. A stray or lost comma would silently change
// the row count, since N is deduced from the array.
constexpr std::string_view texts2[] = {
    "Analyze Frequency and Regression of Drawings for Indicated Number of Draws.",
    "Colored Text show Regression Factor, Correlation Coefficient, and Frequency (Expected "
    "Frequency in Brackets) of Drawing for Indicated Number.",
    "Each Color is attributed to a Particular Number of Tested Draws.",
    "Positive Regression Factor means Increasing the Number Drawing Frequency during Tested "
    "Drawings, Negative means Decreasing.",
    "Correlation Coefficient indicates how Closely the Line of Regression is Related to Actual "
    "Increasing or Decreasing of Drawing Frequency. In Brackets Correlation Coefficient shown in "
    "Percents. The Best Possible Correlation = 1 or -1 (100 %).",
    "Graphic Representation of Regression for Particular Set of Drawings is shown on Graph as a "
    "Colored Line. Vertical Lines show Actual Drawings.",
    "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to "
    "Test' Menu.",
};
constexpr auto rows2 = OneTextPerRow(texts2);
constexpr std::string_view texts3[] = {
    "Analyze how many Times Numbers were drawn with Particular Number during Indicated Number of "
    "Draws.",
    "Select Number to test by Clicking the Left Mouse Button over the Number or Vertical Line on "
    "Graph for that Number.",
};
constexpr auto rows3 = OneTextPerRow(texts3);
constexpr std::string_view texts4[] = {
    "Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near Future, if there "
    "is a Tendency for the Frequencies to become 'Equal'.",
    "Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often Recently, and "
    "10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?).",
};
constexpr auto rows4 = OneTextPerRow(texts4);
// The chart has three dialogs: this one for the main window's help menu, texts5a for the date
// window and texts5b for the chart. Their first sentence is written out in each, so a change of
// wording has to be made three times.
constexpr std::string_view texts5[] = {
    "Analyze Number of Times Numbers were drawn from Saturday April 17, 1993 to Selected Date.",
    "First select End-Date for the Chart, then View the Chart.",
};
constexpr auto rows5 = OneTextPerRow(texts5);
// The step sizes quoted here repeat the Go Back and Go Forward menu items, with nothing in the
// code to link them. New steps there need new words here and in texts8a.
constexpr std::string_view texts5a[] = {
    "Analyze Number of Times Numbers were drawn from Saturday April 17, 1993 to Selected Date.",
    "First select End-Date for the Chart.",
    "To select Date:",
    "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back "
    "or Forward, or/and",
    "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
    "Ahead,8 Draws Ahead, to First Entered Draw (Saturday April 17, 1993), or to Last Entered "
    "Draw.",
    "When Date is selected click on 'View Chart' Button to View the Chart.",
};
constexpr auto rows5a = OneTextPerRow(texts5a);
constexpr std::string_view texts5b[] = {
    "Analyze Number of Times Numbers were drawn from Saturday April 17, 1993 to Selected Date.",
};
constexpr auto rows5b = OneTextPerRow(texts5b);
constexpr std::string_view texts6[] = {
    "Analyze 'Patterns' composed from Past 208 Draws.",
    "Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each in One Row "
    "of Magenta Lines. Indicated Number is Highlighted with Yellow Color.",
    "To change Indicated Number click the Left Mouse Button over the Row or Draw of Interest.",
};
constexpr auto rows6 = OneTextPerRow(texts6);
constexpr std::string_view texts7[] = {
    "Entering Numbers of New Draw or Changing Number(s) of Old Data.",
    "First Select Date for Input, then Enter New or Change Old Number(s), and Finally Save the "
    "Input.",
};
constexpr auto rows7 = OneTextPerRow(texts7);
// Unlike texts5a and texts8a, this has no line on Go Back and Go Forward, in step with menu7,
// which carries only Help.
constexpr std::string_view texts7a[] = {
    "Enter New or Change Old Number(s) (up to 208 Draws Back).",
    "First select Date for Changes.",
    "To select Date:",
    "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
    "Ahead, 8 Draws Ahead, or to Last Entered Draw.",
    "When Date is selected click on 'Enter/Change Data' Button to do the Input.",
};
constexpr auto rows7a = OneTextPerRow(texts7a);
// The quoted message and button captions are plain text with no link to the window that shows
// them, so they have to be kept equal by hand.
constexpr std::string_view texts7b[] = {
    "Enter New or Change Old Numbers for Selected Date.",
    "New Numbers: to enter Number click Left Mouse Button over the Number. Selected Number will be "
    "inside Red Rectangle.",
    "Old Numbers: to change Number First deselect Unwanted Number by clicking Left Mouse Button "
    "over the Number. Red Rectangle should disappear. Select New Number by Clicking Left Mouse "
    "Button over Desired Number.",
    "Selected Number will be Inside a Red Rectangle.",
    "When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. Now, save "
    "New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon Entering just Click "
    "'Exit without Saving' Button.",
};
constexpr auto rows7b = OneTextPerRow(texts7b);
constexpr std::string_view texts8[] = {
    "Analyze Frequency Trend Graph of Number Drawing from Selected Date.",
    "First select Start-Date for Graph, then View the Graph.",
};
constexpr auto rows8 = OneTextPerRow(texts8);
constexpr std::string_view texts8a[] = {
    "Analyze Frequency Trend of Numbers Drawing from Selected Date.",
    "First select Start-Date for the Graph.",
    "To select Date:",
    "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back "
    "or Forward, or/and",
    "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
    "Ahead, 8 Draws Ahead, to First Entered Draw (Saturday April 17, 1993), or to the Last Entered "
    "Draw.",
    "When Date is Selected click on 'View Graph' Button to View the Graph.",
};
constexpr auto rows8a = OneTextPerRow(texts8a);
// The closing advice on choosing a number also ends texts2 and texts9. The menus that offer these
// three dialogs as their own help carry the Number to Test popup.
constexpr std::string_view texts8b[] = {
    "Graph shows Frequency Trend of Number Drawing between two Indicated Dates.",
    "When Red Line goes Up, it means the Frequency of Drawing a Particular Number was Increasing, "
    "when it goes Down, Frequency was Decreasing.",
    "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to "
    "Test' Menu.",
};
constexpr auto rows8b = OneTextPerRow(texts8b);

// The skipping habit help lists the six spans of "Draws to Test" in columns, three to a row.
constexpr std::string_view texts9[] = {
    "Analyze Skipping Habit of Drawing of Particular Number during Indicated Number of Draws.",
    "Select Number of Draws from 'Draws to Test' Pop-Up Menu.",
    "Possible Selections:",
    "1. Past 208 Draws",
    "2. Past 104 Draws",
    "3. Past 52 Draws",
    "4. Past 26 Draws",
    "5. Past 13 Draws",
    "6. Since Saturday April 17, 1993",
    "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to "
    "Test' Menu.",
};
// A span over the ten texts, so that rows9 can cut out runs of different lengths with
// subspan(offset, count).
constexpr std::span<const std::string_view> all9 { texts9 };
// The runs must cover the ten texts without gap or overlap: 1 + 1 + 3 + 3 + 1 + 1. The third row
// takes texts 2 to 4, the heading and the first two choices; the fourth takes choices 3 to 5;
// choice 6 stands alone in the fifth. Inserting a text shifts the offsets after it.
constexpr DialogRow rows9[] = {
    { all9.subspan(0, 1) },
    { all9.subspan(1, 1) },
    { all9.subspan(2, 3) },
    { all9.subspan(5, 3) },
    { all9.subspan(8, 1) },
    { all9.subspan(9, 1) },
};

constexpr std::string_view texts0[] = {
    "Generate a Set of 5 Random Numbers.",
    "To generate New Set of Random Numbers click on 'Generate New Random Numbers' Button.",
};
constexpr auto rows0 = OneTextPerRow(texts0);

// In the order of their resources.
constexpr HelpDialogResource dialogs[] = {
    { cmFrequencyHelp, "DIALOG_1", "Frequency Analyses Help", 164, 39, rows1 },
    { cmRegressionHelp, "DIALOG_2", "Regression Analyses Help", 274, 151, rows2 },
    { cmConjunctionHelp, "DIALOG_3", "Conjunction Analyses Help", 182, 69, rows3 },
    { cmOverdueHelp, "DIALOG_4", "'OVERDUE' Chart Analyses Help", 186, 86, rows4 },
    { cmFrequencyChartMainHelp, "DIALOG_5", "Frequency Chart Help", 187, 52, rows5 },
    { cmChartDateHelp, "DIALOG_5a", "Frequency Chart - Select Date Help", 191, 149, rows5a },
    { cmFrequencyChartHelp, "DIALOG_5b", "Frequency Chart Help", 181, 42, rows5b },
    { cmPatternsHelp, "DIALOG_6", "'PATTERNS' Analyses Help", 197, 86, rows6 },
    { cmEnterDataHelp, "DIALOG_7", "Enter New or Change Old Data Help", 132, 74, rows7 },
    { cmEntryDateHelp, "DIALOG_7a", "Enter New or Change Old Data - Select Date Help", 207, 112,
        rows7a },
    { cmEntryHelp, "DIALOG_7b", "Enter New or Change Old Data Help", 280, 121, rows7b },
    { cmArchivesHelp, "DIALOG_8", "Archives and Trend Graph Help", 149, 63, rows8 },
    { cmGraphDateHelp, "DIALOG_8a", "Archives and Trend Graph - Select Date Help", 190, 151,
        rows8a },
    { cmTrendGraphHelp, "DIALOG_8b", "Trend Graph Help", 169, 102, rows8b },
    { cmSkipTableHelp, "DIALOG_9", "Skipping Habit Table Help", 217, 117, rows9 },
    { cmRandomHelp, "DIALOG_0", "Random Number Generator Help", 163, 61, rows0 },
};

// Read as left, top, width and height, the OK button at 62 with width 40 sits centred in the 164
// units of the box, since 62 + 20 = 82. It starts at 121, below the frame, which ends at 8 + 106 =
// 114. A change of size has to be carried through these numbers by hand.
constexpr AboutBoxResource aboutBox {
    .caption = "About ",
    .fontName = "System",
    .fontPointSize = 10,
    .widthUnits = 164,
    .heightUnits = 145,
    .frame = { 8, 8, 147, 106 },
    .title = "Tallgrass Lottery Analyzer",
    .titleAt = { 12, 15 },
    .icon = "TG",
    .iconAt = { 74, 40 },
    .platformLine = "for MS-Windows 3.0 and Up",
    .platformLineAt = { 32, 64 },
    .okId = 1,
    .okButton = { 62, 121, 40, 18 },
};

} // namespace

std::span<const HelpDialogResource> HelpDialogResources()
{
    return dialogs;
}

// Searches the table in order by the command member. The pointer refers into the static table, so
// callers must not free it and may keep it. One entry can serve two menus: cmFrequencyHelp stands
// in the main menu and in the frequency window's own.
const HelpDialogResource* FindHelpDialog(std::uint16_t command)
{
    const auto* found = std::ranges::find(dialogs, command, &HelpDialogResource::command);
    // An unknown command makes find return the end pointer, which must not be dereferenced, so it
    // is turned into null here.
    return found == std::end(dialogs) ? nullptr : found;
}

const AboutBoxResource& AboutBox()
{
    return aboutBox;
}
