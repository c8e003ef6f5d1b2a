#pragma once

// Every view of the program, one row each, in the order the companion's help lists them. The
// layers each read the columns they know of: the command rules which window a main-window
// button opens, the window factory which window to make, and tallgrass-cli the names, the
// JSON, the CSV, the picks and the options of `render` and `analyze`. A layer expands the table
// with its own TG_VIEW and never sees the names of the columns it passes over, so the table
// includes nothing.
//
//   TG_VIEW(NAME, BUTTON, VIEW_STATE, WINDOW, JSON, CSV, PICK, OPTIONS)
//
// NAME        the VIEW of `tallgrass-cli render` and `analyze`
// BUTTON      the main-window button that opens the view's window, for a second-level view the
//             button of its date window; 0 for the main window itself
// VIEW_STATE  its ViewState (selection.h)
// WINDOW      its window class; a second-level window is made by its date window
// JSON        QJsonObject JSON(const Selections&, const DrawHistory&), the object `analyze`
//             prints (cli/json_*.h); each calls the view's Analyze...For, as its paint does
// CSV         the TableView (views/view_tables.h) that `analyze --format csv` writes, or NoTable
// PICK        std::optional<std::int16_t> PICK(int x, int y): the number a left-button press
//             at a client pixel picks (command_rules.h, AnswerPick), or NoPick
// OPTIONS     the ViewOption bits (cli/cli_views.h) the view takes
#define TG_VIEWS(TG_VIEW)                                                                          \
    TG_VIEW("main", 0, viewMain, MainWindow, MainJson, NoTable, NoPick, 0)                         \
    TG_VIEW("frequency", idFrequency, viewFrequency, FrequencyWindow, FrequencyJson,               \
        TableView::Frequency, NoPick, optionSpan)                                                  \
    TG_VIEW("regression", idRegression, viewRegression, RegressionWindow, RegressionJson,          \
        TableView::Regression, NoPick, optionNumber)                                               \
    TG_VIEW("conjunction", idConjunction, viewConjunction, ConjunctionWindow, ConjunctionJson,     \
        TableView::Conjunction, ConjunctionNumberAt, optionNumber | optionSpan | optionClick)      \
    TG_VIEW("overdue", idOverdue, viewOverdue, OverdueWindow, OverdueJson, TableView::Overdue,     \
        NoPick, 0)                                                                                 \
    TG_VIEW("chart-date", idFrequencyChart, viewChartDate, ChartDateWindow, ArchiveDateJson,       \
        NoTable, NoPick, optionDraw)                                                               \
    TG_VIEW("patterns", idPatterns, viewPatterns, PatternsWindow, PatternsJson, NoTable,           \
        PatternsPickAt, optionNumber | optionClick)                                                \
    TG_VIEW("entry-date", idEnterData, viewEntryDate, EntryDateWindow, EntryDateJson, NoTable,     \
        NoPick, optionSlot)                                                                        \
    TG_VIEW("graph-date", idArchives, viewGraphDate, GraphDateWindow, ArchiveDateJson, NoTable,    \
        NoPick, optionDraw)                                                                        \
    TG_VIEW("skip-table", idSkipTable, viewSkipTable, SkipTableWindow, SkipTableJson,              \
        TableView::SkipTable, NoPick, optionNumber | optionSpan | optionSpanAll)                   \
    TG_VIEW(                                                                                       \
        "random", idRandom, viewRandom, RandomWindow, RandomJson, NoTable, NoPick, optionNumbers)  \
    TG_VIEW("frequency-chart", idFrequencyChart, viewFrequencyChart, FrequencyChartWindow,         \
        FrequencyChartJson, TableView::FrequencyChart, NoPick, optionDraw)                         \
    TG_VIEW("trend-graph", idArchives, viewTrendGraph, TrendGraphWindow, TrendGraphJson, NoTable,  \
        NoPick, optionNumber | optionDraw)                                                         \
    TG_VIEW("entry", idEnterData, viewEntry, EntryWindow, EntryJson, NoTable, EntryGridPickAt,     \
        optionSlot | optionClick)
