#pragma once

#include <QObject>

class CanvasWindow;

// What the window manager is told about a window, and how the windows that cover others come
// back after one was minimized. Made by every window for itself.
//
// The main window asks for its system menu, minimize and close box and no sizing border. An
// analysis window is transient for the window it covers, of fixed size, and, on X11, asks for
// no minimize, maximize or close box and for moving only:
// window managers that honour those hints show none of the boxes. Some (openbox) keep minimize
// and close whatever the hints say; there a close acts as the window's Exit (CanvasWindow),
// and a minimized window comes back in front when a window it covers is activated again, since
// with no taskbar the user could not reach it otherwise, and the windows beneath answer nothing
// while it is open.
class WindowHints final : public QObject {
public:
    explicit WindowHints(CanvasWindow& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BringBackCoveringWindows();

    CanvasWindow& m_window;
};
