#include "keyboard.h"

#include "command_window.h"
#include "png_file.h"
#include "shell.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>

TypedNumber::TypedNumber(std::function<void(int)> choose, int pauseMilliseconds)
    : m_choose(std::move(choose))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMilliseconds);
    QObject::connect(&m_pause, &QTimer::timeout, [this] { EndNumber(); });
}

void TypedNumber::Digit(int digit)
{
    if (m_pending != 0) {
        Choose(10 * m_pending + digit);
        return;
    }
    if (digit >= 4) {
        Choose(digit);
        return;
    }
    if (digit == 0)
        return;
    m_pending = digit;
    m_pause.start();
}

bool TypedNumber::EndNumber()
{
    if (m_pending == 0)
        return false;
    Choose(m_pending);
    return true;
}

void TypedNumber::Choose(int number)
{
    m_pending = 0;
    m_pause.stop();
    if (number >= 1 && number <= 35)
        m_choose(number);
}

namespace {

// The top-level popups of a bar, as the actions that open them.
void AppendPopups(std::vector<QAction*>& popups, const QMenuBar* bar)
{
    if (bar == nullptr)
        return;
    for (QAction* action : bar->actions()) {
        if (action->menu() != nullptr)
            popups.push_back(action);
    }
}

// The popup of the bar that `menu` is, or is a submenu of.
QMenu* TopMenu(QMenu* menu)
{
    while (auto* parent = qobject_cast<QMenu*>(menu->parentWidget()))
        menu = parent;
    return menu;
}

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

WindowKeyboard::WindowKeyboard(CommandWindow& window)
    : QObject(&window)
    , m_window(window)
{
    QMenuBar* bar = window.menuBar();
    AppendPopups(m_popups, bar);
    AppendPopups(m_popups, qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)));
    // Key presses go to the widget with the focus first, so every widget of the window and
    // every popup is watched, not only the window.
    window.installEventFilter(this);
    for (QWidget* widget : window.findChildren<QWidget*>())
        widget->installEventFilter(this);
    for (QAction* popup : m_popups)
        connect(popup->menu(), &QMenu::aboutToHide, this, &WindowKeyboard::PopupHidden);
}

void WindowKeyboard::RememberFocus()
{
    // A menu bar that opens a popup takes the focus itself; what had it before is what counts.
    QWidget* focus = m_window.focusWidget();
    if (QApplication::activePopupWidget() == nullptr && focus != nullptr
        && qobject_cast<QMenuBar*>(focus) == nullptr)
        m_focusBeforePopups = focus;
}

void WindowKeyboard::PopupHidden()
{
    // Queued: when one popup gives way to the next, the next is open by then.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr && m_focusBeforePopups) {
            m_focusBeforePopups->setFocus(Qt::PopupFocusReason);
            m_focusBeforePopups = nullptr;
        }
    });
}

void WindowKeyboard::SetTypedNumbers(std::function<void(int)> choose)
{
    m_typed = std::make_unique<TypedNumber>(std::move(choose));
}

void WindowKeyboard::SetResultsKeys(
    std::function<bool()> taking, std::function<void()> paste, std::function<void()> open)
{
    m_takingResults = std::move(taking);
    m_paste = std::move(paste);
    m_open = std::move(open);
}

void WindowKeyboard::OpenPopup(int index)
{
    const int count = static_cast<int>(m_popups.size());
    if (count == 0)
        return;
    QAction* popup = m_popups[static_cast<std::size_t>((index % count + count) % count)];
    QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    RememberFocus();
    if (open != nullptr)
        TopMenu(open)->hide(); // the popup open now, and any submenu of it, closes first
    for (QMenuBar* bar : m_window.findChildren<QMenuBar*>()) {
        if (bar->actions().contains(popup)) {
            bar->setActiveAction(popup);
            // Opened from the keyboard, a popup starts on its first item, ready for Enter; a
            // Down from nowhere gets there without opening the item's submenu.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(popup->menu(), &down);
        }
    }
}

bool WindowKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Alt alone opens nothing: most of the chords it starts are the window manager's (Alt+F4
        // refused, Alt and a drag), which leave the program an Alt pressed and released alone.
        // Qt's menu bar would take the keyboard on it, so it never sees the key.
        const auto& key = static_cast<QKeyEvent&>(*event);
        return key.key() == Qt::Key_Alt && !qobject_cast<QMenu*>(watched);
    }
    case QEvent::KeyPress: {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return PopupKeyPress(*menu, key);
        return KeyPress(watched, key);
    }
    default:
        return false;
    }
}

bool WindowKeyboard::KeyPress(QObject* watched, QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers
        = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int code = key.key();
    // With Shift too: some layouts (the French one) type the digits of the main row with it.
    if (m_typed && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && code >= Qt::Key_0
        && code <= Qt::Key_9) {
        // A digit held down would choose and clear its number over and over.
        if (!key.isAutoRepeat())
            m_typed->Digit(code - Qt::Key_0);
        return true;
    }
    if (modifiers == Qt::NoModifier && (IsEnterKey(code) || code == Qt::Key_Space)) {
        if (m_typed && m_typed->EndNumber())
            return true;
        // Space presses a focused button by itself; Enter does only in dialogs.
        auto* button = qobject_cast<QPushButton*>(watched);
        if (IsEnterKey(code) && button != nullptr && button->isEnabled()) {
            if (!key.isAutoRepeat())
                button->click();
            return true;
        }
        return false;
    }
    if (modifiers == Qt::NoModifier && code == Qt::Key_F1) {
        Help();
        return true;
    }
    if (modifiers == Qt::NoModifier && code == Qt::Key_F10) {
        OpenPopup(0);
        return true;
    }
    if (key.matches(QKeySequence::Copy)) {
        CopyClientArea();
        return true;
    }
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && code == Qt::Key_S) {
        SaveClientArea();
        return true;
    }
    // A held key opens one dialog, not one for each repeat.
    const bool paste = key.matches(QKeySequence::Paste);
    if ((paste || key.matches(QKeySequence::Open)) && m_takingResults && m_takingResults()) {
        if (!key.isAutoRepeat())
            (paste ? m_paste : m_open)();
        return true;
    }
    return false;
}

bool WindowKeyboard::PopupKeyPress(QMenu& menu, QKeyEvent& key)
{
    const int code = key.key();
    if (code == Qt::Key_F10) {
        TopMenu(&menu)->hide();
        return true;
    }
    if (code != Qt::Key_Left && code != Qt::Key_Right)
        return false;
    // Right opens a submenu where there is one, Left closes one: Qt's own moves.
    const bool isTop = qobject_cast<QMenuBar*>(menu.parentWidget()) != nullptr;
    if (code == Qt::Key_Right && menu.activeAction() && menu.activeAction()->menu())
        return false;
    if (code == Qt::Key_Left && !isTop)
        return false;
    QMenu* top = TopMenu(&menu);
    for (std::size_t index = 0; index < m_popups.size(); ++index) {
        if (m_popups[index]->menu() == top) {
            OpenPopup(static_cast<int>(index) + (code == Qt::Key_Right ? 1 : -1));
            return true;
        }
    }
    return false;
}

void WindowKeyboard::Help()
{
    if (m_popups.empty())
        return;
    QMenu* help = m_popups.back()->menu();
    const QList<QAction*> items = help->actions();
    // One help item: choose it, as a click on it would (and only when it is not greyed).
    if (items.size() == 1 && items.front()->menu() == nullptr) {
        if (items.front()->isEnabled())
            items.front()->trigger();
        return;
    }
    OpenPopup(static_cast<int>(m_popups.size()) - 1);
}

void WindowKeyboard::CopyClientArea() const
{
    QApplication::clipboard()->setImage(m_window.canvasWidget().image());
}

void WindowKeyboard::SaveClientArea()
{
    // Taken before the dialog opens, so that it is the picture the user asked for.
    const QImage picture = m_window.canvasWidget().image();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(&m_window, QStringLiteral("Save as PNG"),
        QDir(folder).filePath(m_window.windowTitle() + QStringLiteral(".png")),
        QStringLiteral("PNG image (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets ".png", as the user who typed "chart" expects.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString problem = WritePngFile(dialog.selectedFiles().constFirst(), picture);
    if (!problem.isEmpty())
        m_window.shell().dialogs().ShowWarning(m_window, m_window.windowTitle(), problem);
}
