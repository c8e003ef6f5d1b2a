#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class CommandWindow;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

// The numbers 1..35 typed as digits. A number ends at its second digit, at a first digit 4..9
// (no number of two digits starts so), at EndNumber (Enter or Space) or when `pause` passes
// without a further digit. 0 alone and numbers above 35 are dropped; `choose` gets the rest.
class TypedNumber final {
public:
    explicit TypedNumber(std::function<void(int)> choose, int pauseMilliseconds = 1000);

    // Takes digit 0..9.
    void Digit(int digit);
    // Ends a pending number; false when no digit was pending.
    bool EndNumber();

private:
    void Choose(int number);

    std::function<void(int)> m_choose;
    QTimer m_pause;
    int m_pending = 0; // the first digit typed, 0 when none
};

// The keys of one window, handled before its widgets see them, each as the mouse would do it:
// Enter presses the focused button (Space does so already); F10 opens the window's first popup
// (Alt alone opens nothing, as on GNOME and Xfce desktops), and Left and Right then go from
// popup to popup across the whole menu bar, the "Help" popup in its corner included; F1 chooses
// the window's help
// item (the main window, with ten, opens its Help popup instead); Ctrl+C copies the client area
// to the clipboard as an image and Ctrl+Shift+S saves it as PNG through a file dialog. With
// SetTypedNumbers, digits choose numbers (TypedNumber), and while one is pending Enter and Space
// only end it. With SetResultsKeys, Ctrl+V (the platform's paste) and Ctrl+O (its open) call
// what it was given, while the window takes them; else they go on as if unhandled.
class WindowKeyboard final : public QObject {
public:
    explicit WindowKeyboard(CommandWindow& window);

    void SetTypedNumbers(std::function<void(int)> choose);
    // The main window's keys for results files: `paste` takes the clipboard, `open` a file, each
    // only while `taking` says the window takes them now.
    void SetResultsKeys(
        std::function<bool()> taking, std::function<void()> paste, std::function<void()> open);

    // Opens the popup at `index` of the bar's popups, left to right with Help last.
    void OpenPopup(int index);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(QObject* watched, QKeyEvent& key);
    bool PopupKeyPress(QMenu& menu, QKeyEvent& key);
    void RememberFocus();
    void PopupHidden();
    void Help();
    void CopyClientArea() const;
    void SaveClientArea();

    CommandWindow& m_window;
    // Every popup of the bar, left to right; the last stands in the corner bar.
    std::vector<QAction*> m_popups;
    std::unique_ptr<TypedNumber> m_typed;
    std::function<bool()> m_takingResults;
    std::function<void()> m_paste;
    std::function<void()> m_open;
    // Where the focus was before the popups were opened from the keyboard; it goes back there
    // once they are closed.
    QPointer<QWidget> m_focusBeforePopups;
};
