#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct AppState;

// The options that set the state a view is shown in.
enum ViewOption : unsigned {
    optionSpan = 1u << 0, // --span 208|104|52|26|13
    optionSpanAll = 1u << 1, // --span all as well
    optionNumber = 1u << 2,
    optionDraw = 1u << 3,
    optionSlot = 1u << 4,
    optionNumbers = 1u << 5,
    optionClick = 1u << 6,
    optionSize = 1u << 7, // --size 2|3, for pairs
};

struct ViewOptions {
    std::optional<std::int16_t> drawsToTest; // from --span
    std::optional<std::int16_t> testedNumber; // from --number
    std::optional<int> draw; // --draw, counted from 1
    std::optional<int> slot;
    std::vector<int> numbers; // --numbers, five distinct numbers 1..35
    std::vector<QPoint> clicks;
    std::optional<int> size; // --size: 2 for pairs, 3 for triplets
};

// One VIEW of `render` and `analyze`.
struct CliView {
    const char* name;
    // The main-window button that opens the view's window (for a second-level view, the date
    // window that leads to it); 0 for the main window itself.
    std::uint16_t openButton;
    // True for the views of the second level: opened from their date window with idViewSecondLevel.
    bool secondLevel;
    bool available; // false: a view the program does not have yet
    unsigned options; // the ViewOption bits the view takes
    // The view's computation for `state`, as the JSON object `analyze` prints.
    QJsonObject (*analyze)(const AppState& state);
};

// Every VIEW name, in the order the help lists them.
const std::vector<CliView>& CliViews();
const CliView* FindCliView(const QString& name);

// Puts the options into the shared state the way the view's window reads them, once its date
// window (or the view's own window) has opened. Returns an empty string, or what is wrong with
// an option for this history (a --draw past the newest draw).
QString ApplyViewOptions(const ViewOptions& options, AppState& state);
