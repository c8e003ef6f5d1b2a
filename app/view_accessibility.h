#pragma once

#include "figure_table.h"

#include <QString>

class QAccessibleEvent;

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CanvasWidget;

// One text a view shows, as a screen reader reads it.
struct ViewText {
    std::string what; // what the text is: "Selected date"
    std::string text; // what the view shows

    bool operator==(const ViewText&) const = default;
};

// What a screen reader reads of a view besides its name, the window's caption.
struct ViewReading {
    std::string description; // one sentence: what the view shows
    std::optional<FigureTable> table;
    std::vector<ViewText> texts;

    bool operator==(const ViewReading&) const = default;
};

// Makes Qt's accessibility read the program's windows: each canvas as the view painted on it
// exposes itself, and every menu bar with all its popups, Help included. Once, after the
// QApplication exists and before the first window shows.
void InstallViewAccessibility();

// What a screen reader reads of the view painted on `canvas`: the window asks for its reading
// whenever an assistive client reads the view, and after every repaint, when a changed reading
// is announced. The window calls it from its constructor.
void ExposeView(CanvasWidget& canvas, std::function<ViewReading()> reader);

// Also hands every change the views announce to `listener` (null for none), as a screen reader
// gets them: for the tests, where no screen reader listens.
using AnnouncementListener = void (*)(const QAccessibleEvent& event);
void ListenToAnnouncements(AnnouncementListener listener);

// A figure as a listener hears it: a count as it is, a real to four decimals, a text as it is,
// and nothing for a value that does not exist.
QString ListenerText(const Figure& figure);

// The columns of `table` that a listener hears: all but those that only place pixels.
std::vector<int> ListenerColumns(const FigureTable& table);
