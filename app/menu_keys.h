#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;

// The keyboard's way through a window's menu bar, each step as the mouse would take it: F10
// opens the window's first popup (Alt alone opens nothing, as on GNOME and Xfce desktops), and
// Left and Right then go from popup to popup across the whole menu bar, the "Help" popup in its
// corner included; F1 chooses the window's help item (the main window, with ten, opens its Help
// popup instead). Once the popups close, the focus goes back where it was before them.
class MenuKeys final : public QObject {
public:
    explicit MenuKeys(QMainWindow& window);

    // Opens the popup at `index` of the bar's popups, left to right with Help last; an index
    // past either end goes round to the other.
    void OpenPopup(int index);
    // F1: the one help item chosen, or the Help popup opened.
    void Help();
    // A key pressed in a popup of the bar or one of its submenus; true when it was taken here
    // (F10, and Left and Right where they go on to the next popup).
    bool PopupKeyPress(QMenu& menu, const QKeyEvent& key);
    // True for the shortcut check of an Alt key outside the popups, which the window takes so
    // that Alt alone opens nothing.
    static bool HoldsBackAlt(const QObject* watched, const QKeyEvent& key);

private:
    void RememberFocus();
    void PopupHidden();

    QMainWindow& m_window;
    // Every popup of the bar, left to right; the last stands in the corner bar.
    std::vector<QAction*> m_popups;
    // Where the focus was before the popups were opened from the keyboard; it goes back there
    // once they are closed.
    QPointer<QWidget> m_focusBeforePopups;
};
