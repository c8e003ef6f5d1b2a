#pragma once

#include <cstdint>

// Every command id of the program: menu commands and internal commands start with `cm`,
// buttons with `id`.

inline constexpr std::uint16_t cmAbout = 12;

// The main menu's "History": what Ctrl+O, Ctrl+V, Ctrl+U and Ctrl+Z do, the export, and the line
// that says how many draws there are (text only, always greyed).
inline constexpr std::uint16_t cmMergeResultsFile = 201;
inline constexpr std::uint16_t cmPasteResults = 202;
inline constexpr std::uint16_t cmUpdateFromWeb = 203;
inline constexpr std::uint16_t cmUndoLastChange = 204;
inline constexpr std::uint16_t cmExportHistory = 205;
inline constexpr std::uint16_t cmHistoryStatus = 206;
inline constexpr std::uint16_t cmFirstHistoryItem = cmMergeResultsFile;
inline constexpr std::uint16_t cmLastHistoryItem = cmHistoryStatus;

// The main menu's "Answers": each opens the window of one answer (answers/answer_table.h).
inline constexpr std::uint16_t cmCheckMyNumbers = 211;
inline constexpr std::uint16_t cmBacktestCharts = 212;
inline constexpr std::uint16_t cmFairnessOfDraws = 213;
inline constexpr std::uint16_t cmPairsAndTriplets = 214;
inline constexpr std::uint16_t cmBuildWheel = 215;
inline constexpr std::uint16_t cmCheckMyTickets = 216;
inline constexpr std::uint16_t cmFirstAnswer = cmCheckMyNumbers;
inline constexpr std::uint16_t cmLastAnswer = cmCheckMyTickets;

inline constexpr std::uint16_t cmPast208Draws = 101;
inline constexpr std::uint16_t cmPast104Draws = 102;
inline constexpr std::uint16_t cmPast52Draws = 103;
inline constexpr std::uint16_t cmPast26Draws = 104;
inline constexpr std::uint16_t cmPast13Draws = 105;
inline constexpr std::uint16_t cmSinceFirstDraw = 106;

// The help items of the main menu and of the first-level windows, cmFirstMainHelp..cmLastMainHelp,
// and those of the date and second-level windows.
inline constexpr std::uint16_t cmFrequencyHelp = 109;
inline constexpr std::uint16_t cmRegressionHelp = 110;
inline constexpr std::uint16_t cmConjunctionHelp = 111;
inline constexpr std::uint16_t cmOverdueHelp = 112;
inline constexpr std::uint16_t cmFrequencyChartMainHelp = 113;
inline constexpr std::uint16_t cmPatternsHelp = 114;
inline constexpr std::uint16_t cmEnterDataHelp = 115;
inline constexpr std::uint16_t cmArchivesHelp = 116;
inline constexpr std::uint16_t cmSkipTableHelp = 117;
inline constexpr std::uint16_t cmRandomHelp = 118;
inline constexpr std::uint16_t cmFirstMainHelp = cmFrequencyHelp;
inline constexpr std::uint16_t cmLastMainHelp = cmRandomHelp;
inline constexpr std::uint16_t cmChartDateHelp = 1131;
inline constexpr std::uint16_t cmFrequencyChartHelp = 1132;
inline constexpr std::uint16_t cmEntryDateHelp = 1151;
inline constexpr std::uint16_t cmEntryHelp = 1152;
inline constexpr std::uint16_t cmGraphDateHelp = 1161;
inline constexpr std::uint16_t cmTrendGraphHelp = 1162;

// "Go Back" and "Go Forward" of the date windows, by 100, 200, 500 or 1000 draws.
inline constexpr std::uint16_t cmGoBack100 = 301;
inline constexpr std::uint16_t cmGoBack200 = 302;
inline constexpr std::uint16_t cmGoBack500 = 303;
inline constexpr std::uint16_t cmGoBack1000 = 304;
inline constexpr std::uint16_t cmGoForward100 = 401;
inline constexpr std::uint16_t cmGoForward200 = 402;
inline constexpr std::uint16_t cmGoForward500 = 403;
inline constexpr std::uint16_t cmGoForward1000 = 404;
inline constexpr std::uint16_t cmFirstGoBack = cmGoBack100;
inline constexpr std::uint16_t cmLastGoBack = cmGoBack1000;
inline constexpr std::uint16_t cmFirstGoForward = cmGoForward100;
inline constexpr std::uint16_t cmLastGoForward = cmGoForward1000;

// "Number to Test": cmTestNumber1 + n - 1 chooses number n.
inline constexpr std::uint16_t cmTestNumber1 = 601;
inline constexpr std::uint16_t cmTestNumber35 = 635;

inline constexpr std::uint16_t idSpan208 = 717;
inline constexpr std::uint16_t idSpan104 = 718;
inline constexpr std::uint16_t idSpan52 = 719;
inline constexpr std::uint16_t idSpan26 = 720;
inline constexpr std::uint16_t idSpan13 = 721;

// The main window's buttons: idFrequency..idRandom open the first-level windows, idExitProgram
// ends the program.
inline constexpr std::uint16_t idFrequency = 1000;
inline constexpr std::uint16_t idRegression = 1001;
inline constexpr std::uint16_t idConjunction = 1002;
inline constexpr std::uint16_t idOverdue = 1003;
inline constexpr std::uint16_t idFrequencyChart = 1004;
inline constexpr std::uint16_t idPatterns = 1005;
inline constexpr std::uint16_t idEnterData = 1006;
inline constexpr std::uint16_t idArchives = 1007;
inline constexpr std::uint16_t idSkipTable = 1008;
inline constexpr std::uint16_t idRandom = 1009;
inline constexpr std::uint16_t idExitProgram = 1010;

// The entry window's "Save New Data and Exit". The id is the main window's first button's too;
// the command rules tell the two apart by the window the command reaches.
inline constexpr std::uint16_t idSaveEntry = 1000;

inline constexpr std::uint16_t idExit = 1013;
inline constexpr std::uint16_t idNumberDown = 1015;
inline constexpr std::uint16_t idNumberUp = 1016;
inline constexpr std::uint16_t idExitToDate = 1017;
inline constexpr std::uint16_t idGenerateRandom = 1019;
inline constexpr std::uint16_t idViewSecondLevel = 1020;
// The calendar buttons of the date windows, idFirstCalendarMove..idLastCalendarMove.
inline constexpr std::uint16_t idOneDrawBack = 1021;
inline constexpr std::uint16_t idOneDrawAhead = 1022;
inline constexpr std::uint16_t idEightDrawsBack = 1023;
inline constexpr std::uint16_t idEightDrawsAhead = 1024;
inline constexpr std::uint16_t idFirstEnteredDraw = 1025;
inline constexpr std::uint16_t idLastEnteredDraw = 1026;
inline constexpr std::uint16_t idFirstCalendarMove = idOneDrawBack;
inline constexpr std::uint16_t idLastCalendarMove = idLastEnteredDraw;

// Internal commands: a direct redraw of one part of the front window.
inline constexpr std::uint16_t cmDrawCalendar = 11115;
inline constexpr std::uint16_t cmDrawPatterns = 11116;
inline constexpr std::uint16_t cmDrawSkipTable = 11117;
inline constexpr std::uint16_t cmDrawEntryGrid = 11118;
// Internal command: the entry window's draw is saved. The entry date window's selection follows
// a new draw, and the entry window leaves as its exit does.
inline constexpr std::uint16_t cmEntrySaved = 11119;
