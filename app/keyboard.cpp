/*
 * Filters the key presses of one window and its widgets and turns them into actions. The Set
 * functions store callbacks, and a key whose callback was not set is left alone. eventFilter sends
 * keys pressed in a popup menu to MenuKeys and the others to KeyPress, which tries its keys in a
 * fixed order and returns true to consume one. The menu items call PasteResults and its siblings,
 * which ask the same callbacks as the keys do.
 */
#include "keyboard.h"

#include "window_actions.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

#include <utility>

namespace {

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The filter is a child of the window, so it is destroyed with it.
WindowKeyboard::WindowKeyboard(QMainWindow& window, CanvasWidget& canvas, Dialogs& dialogs)
    : QObject(&window)
    , m_window(window)
    , m_canvas(canvas)
    , m_dialogs(dialogs)
    , m_menuKeys(window)
{
    // Key presses go to the widget with the focus first, so every widget of the window and
    // every popup is watched, not only the window.
    window.installEventFilter(this);
    // The search goes through all levels but finds just the widgets that exist now, so the
    // window's content must be built before this object is made.
    for (QWidget* widget : window.findChildren<QWidget*>())
        widget->installEventFilter(this);
}

void WindowKeyboard::SetTypedNumbers(std::function<void(int)> choose)
{
    // A second call replaces the earlier object, and with it any number half typed.
    m_typed = std::make_unique<TypedNumber>(std::move(choose));
}

void WindowKeyboard::SetResultsKeys(
    std::function<bool()> taking, std::function<void()> paste, std::function<void()> open)
{
    m_takingResults = std::move(taking);
    m_paste = std::move(paste);
    m_open = std::move(open);
}

void WindowKeyboard::SetUndoKey(std::function<bool()> taking, std::function<void()> undo)
{
    m_takingUndo = std::move(taking);
    m_undo = std::move(undo);
}

void WindowKeyboard::SetGoToDateKey(std::function<void()> goToDate)
{
    m_goToDate = std::move(goToDate);
}

void WindowKeyboard::SetUpdateKey(std::function<bool()> taking, std::function<void()> update)
{
    m_takingUpdate = std::move(taking);
    m_update = std::move(update);
}

// Only the `taking` callback is tested for being set; m_paste is called on the strength of it, so
// SetResultsKeys must be given all its functions together.
bool WindowKeyboard::PasteResults()
{
    if (!m_takingResults || !m_takingResults())
        return false;
    m_paste();
    return true;
}

bool WindowKeyboard::OpenResultsFile()
{
    if (!m_takingResults || !m_takingResults())
        return false;
    m_open();
    return true;
}

bool WindowKeyboard::UndoLastChange()
{
    if (!m_takingUndo || !m_takingUndo())
        return false;
    m_undo();
    return true;
}

bool WindowKeyboard::UpdateFromWeb()
{
    if (!m_takingUpdate || !m_takingUpdate())
        return false;
    m_update();
    return true;
}

bool WindowKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    // The result follows Qt's rule for filters: true stops the event here, false lets it go on to
    // the watched widget.
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return MenuKeys::HoldsBackAlt(watched, static_cast<QKeyEvent&>(*event));
    case QEvent::KeyPress: {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return m_menuKeys.PopupKeyPress(*menu, key);
        return KeyPress(watched, key);
    }
    default:
        return false;
    }
}

bool WindowKeyboard::KeyPress(QObject* watched, QKeyEvent& key)
{
    // Masking leaves out the keypad flag, so a digit or Enter from the numeric keypad counts as
    // unmodified.
    const Qt::KeyboardModifiers modifiers
        = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int code = key.key();
    // With Shift too: some layouts (the French one) type the digits of the main row with it.
    if (m_typed && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && code >= Qt::Key_0
        && code <= Qt::Key_9) {
        // A digit held down would choose and clear its number over and over.
        if (!key.isAutoRepeat())
            m_typed->Digit(code - Qt::Key_0);
        // Repeats are consumed too, so that a held digit does not reach the widget. Ctrl+0 never
        // gets here because of its modifier, and stays free for the zoom below.
        return true;
    }
    if (modifiers == Qt::NoModifier && (IsEnterKey(code) || code == Qt::Key_Space)) {
        // Comes before the button test: the Enter that ends a pending number must not also press
        // the focused button.
        if (m_typed && m_typed->EndNumber())
            return true;
        // Space presses a focused button by itself; Enter does only in dialogs.
        auto* button = qobject_cast<QPushButton*>(watched);
        if (IsEnterKey(code) && button != nullptr && button->isEnabled()) {
            if (!key.isAutoRepeat())
                button->click();
            return true;
        }
        // Space on a button, and either key on a disabled button or another widget, are left to
        // the widget's own handling.
        return false;
    }
    if (modifiers == Qt::NoModifier && code == Qt::Key_F1) {
        m_menuKeys.Help();
        return true;
    }
    if (modifiers == Qt::NoModifier && code == Qt::Key_F10) {
        m_menuKeys.OpenPopup(0);
        return true;
    }
    if (key.matches(QKeySequence::Copy)) {
        CopyClientArea(m_canvas);
        return true;
    }
    // Ctrl+Plus is typed with Shift on many layouts, and as Ctrl+= on some.
    if ((modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier
        && (code == Qt::Key_Plus || code == Qt::Key_Equal || code == Qt::Key_Minus
            || code == Qt::Key_0)) {
        // Both Plus and Equal fall to the last case and zoom in; a held key zooms one step.
        if (!key.isAutoRepeat())
            ZoomKey(m_window, m_dialogs,
                code == Qt::Key_0           ? Zoom::Automatic
                    : code == Qt::Key_Minus ? Zoom::Out
                                            : Zoom::In);
        return true;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && code == Qt::Key_S) {
        SaveClientArea(m_window, m_canvas, m_dialogs);
        return true;
    }
    // A held key opens one dialog, not one for each repeat.
    const bool paste = key.matches(QKeySequence::Paste);
    // The key is compared first, so the window is asked only for a matching key. When it declines,
    // the press falls through the tests below and ends unhandled.
    if ((paste || key.matches(QKeySequence::Open)) && m_takingResults && m_takingResults()) {
        if (!key.isAutoRepeat())
            (paste ? m_paste : m_open)();
        return true;
    }
    // Has no `taking` callback: having been given an action is the whole condition.
    if (modifiers == Qt::ControlModifier && code == Qt::Key_G && m_goToDate) {
        if (!key.isAutoRepeat())
            m_goToDate();
        return true;
    }
    if (key.matches(QKeySequence::Undo) && m_takingUndo && m_takingUndo()) {
        if (!key.isAutoRepeat())
            m_undo();
        return true;
    }
    if (modifiers == Qt::ControlModifier && code == Qt::Key_U && m_takingUpdate
        && m_takingUpdate()) {
        if (!key.isAutoRepeat())
            m_update();
        return true;
    }
    // The widget gets the key next. If it ignores the key, Qt offers it to the parent widget,
    // whose filter brings it through here again.
    return false;
}
