#include "menu_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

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

} // namespace

MenuKeys::MenuKeys(QMainWindow& window)
    : m_window(window)
{
    QMenuBar* bar = window.menuBar();
    AppendPopups(m_popups, bar);
    AppendPopups(m_popups, qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)));
    for (QAction* popup : m_popups)
        connect(popup->menu(), &QMenu::aboutToHide, this, &MenuKeys::PopupHidden);
}

void MenuKeys::RememberFocus()
{
    // A menu bar that opens a popup takes the focus itself; what had it before is what counts.
    QWidget* focus = m_window.focusWidget();
    if (QApplication::activePopupWidget() == nullptr && focus != nullptr
        && qobject_cast<QMenuBar*>(focus) == nullptr)
        m_focusBeforePopups = focus;
}

void MenuKeys::PopupHidden()
{
    // Queued: when one popup gives way to the next, the next is open by then.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr && m_focusBeforePopups) {
            m_focusBeforePopups->setFocus(Qt::PopupFocusReason);
            m_focusBeforePopups = nullptr;
        }
    });
}

void MenuKeys::OpenPopup(int index)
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

void MenuKeys::Help()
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

bool MenuKeys::PopupKeyPress(QMenu& menu, const QKeyEvent& key)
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

bool MenuKeys::HoldsBackAlt(const QObject* watched, const QKeyEvent& key)
{
    // Alt alone opens nothing: most of the chords it starts are the window manager's (Alt+F4
    // refused, Alt and a drag), which leave the program an Alt pressed and released alone.
    // Qt's menu bar would take the keyboard on it, so it never sees the key.
    return key.key() == Qt::Key_Alt && !qobject_cast<const QMenu*>(watched);
}
