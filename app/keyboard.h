#pragma once

#include "menu_keys.h"
#include "typed_numbers.h"

#include <QObject>

#include <functional>
#include <memory>

class CanvasWidget;
class Dialogs;
class QKeyEvent;
class QMainWindow;

// The keys of one window, handled before its widgets see them, each as the mouse would do it:
// Enter presses the focused button (Space does so already); F10, F1 and the arrows in the
// popups go through the menu bar (MenuKeys); Ctrl+C copies the client area to the clipboard as
// an image and Ctrl+Shift+S saves it as PNG (window_actions.h). With SetTypedNumbers, digits
// choose numbers (TypedNumber), and while one is pending Enter and Space only end it. With
// SetResultsKeys, Ctrl+V (the platform's paste) and Ctrl+O (its open) call what it was given,
// while the window takes them; else they go on as if unhandled. With SetUndoKey, so does Ctrl+Z
// (the platform's undo), with SetUpdateKey Ctrl+U, and with SetGoToDateKey Ctrl+G.
class WindowKeyboard final : public QObject {
public:
    // The keys of `window`, whose client area is `canvas`; `dialogs` tell what a key's action
    // could not do.
    WindowKeyboard(QMainWindow& window, CanvasWidget& canvas, Dialogs& dialogs);

    void SetTypedNumbers(std::function<void(int)> choose);
    // The main window's keys for results files: `paste` takes the clipboard, `open` a file, each
    // only while `taking` says the window takes them now.
    void SetResultsKeys(
        std::function<bool()> taking, std::function<void()> paste, std::function<void()> open);
    // The main window's undo of the last change of the history, only while `taking` says so.
    void SetUndoKey(std::function<bool()> taking, std::function<void()> undo);
    // The main window's Update from the Web, only while `taking` says so.
    void SetUpdateKey(std::function<bool()> taking, std::function<void()> update);
    // A date window's Ctrl+G, "Go to Date".
    void SetGoToDateKey(std::function<void()> goToDate);

    // What Ctrl+V, Ctrl+O, Ctrl+Z and Ctrl+U do, for the menu items that stand for them: each
    // calls what it was given, and returns false with nothing done where the key would be passed
    // over.
    bool PasteResults();
    bool OpenResultsFile();
    bool UndoLastChange();
    bool UpdateFromWeb();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(QObject* watched, QKeyEvent& key);

    QMainWindow& m_window;
    CanvasWidget& m_canvas;
    Dialogs& m_dialogs;
    MenuKeys m_menuKeys;
    std::unique_ptr<TypedNumber> m_typed;
    std::function<bool()> m_takingResults;
    std::function<void()> m_paste;
    std::function<void()> m_open;
    std::function<bool()> m_takingUndo;
    std::function<void()> m_undo;
    std::function<bool()> m_takingUpdate;
    std::function<void()> m_update;
    std::function<void()> m_goToDate;
};
