#pragma once

#include <QObject>

class CommandDesk;
class QMainWindow;

// What the window manager is told about a window, and how the windows hold their shape and
// order whatever it does. Made by every window for itself.
//
// The main window asks for its system menu, minimize and close box and no sizing border. An
// analysis window is window-modal (Qt then gives it the keyboard whenever a window it covers is
// activated while it shows, and lets no input reach those), transient for the window it covers,
// of fixed size, and, on X11, asks for no minimize, maximize or close box and for moving only:
// window managers that honour those hints show none of the boxes. Some keep them whatever the
// hints say (openbox keeps minimize and close; a taskbar or pager minimizes any window, and
// icewm makes any window fullscreen); there a close acts as the window's Exit (CommandWindow),
// and the rest is undone here at once:
// - a covering window that is minimized comes back, since openbox minimizes the covered ones
//   with it and leaves a screen with nothing to click;
// - a window that is activated while a window covers it hands the keyboard to the window in
//   front, which is brought back from wherever the window manager left it (minimized, rolled
//   up, behind);
// - a window made larger or smaller (fullscreen, maximized, a resize request) takes its own
//   size again.
class WindowHints final : public QObject {
public:
    // The hints of `window`, one of the windows that `desk` keeps track of.
    WindowHints(QMainWindow& window, const CommandDesk& desk);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when a window of the program covers this one.
    bool IsCovered() const;
    void BringBackFrontWindow();
    void KeepSize();

    QMainWindow& m_window;
    const CommandDesk& m_desk;
    bool m_keepSizeQueued = false;
};
