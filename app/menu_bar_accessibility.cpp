#include "menu_bar_accessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// A popup's title as heard: without the marks of its shortcut letter.
QString WithoutMnemonic(const QString& text)
{
    QString heard;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == QLatin1Char('&') && at + 1 < text.size())
            ++at;
        heard += text[at];
    }
    return heard;
}

// The popups of `bar` and then those of the bar in its right corner, each with the bar that
// shows it.
QList<QPair<QMenuBar*, QAction*>> BarPopups(QMenuBar* bar)
{
    QList<QPair<QMenuBar*, QAction*>> popups;
    for (QMenuBar* owner :
        { bar, qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner)) }) {
        if (!owner)
            continue;
        for (QAction* action : owner->actions())
            popups.append({ owner, action });
    }
    return popups;
}

// One popup title of a menu bar. Its object is the popup's action, as for Qt's own menu items,
// so that the popup menu, which looks its parent up by that action, finds this one.
class MenuBarItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuBarItemAccessible(QMenuBar* owner, QAction* action)
        : m_owner(owner)
        , m_action(action)
    { }

    bool isValid() const override { return m_owner && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override
    {
        return m_owner ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        // The bar that lists this item: the window's own bar also for the corner's popups.
        QWidget* bar = m_owner;
        if (bar && qobject_cast<QMenuBar*>(bar->parentWidget()))
            bar = bar->parentWidget();
        return QAccessible::queryAccessibleInterface(bar);
    }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && m_action && m_action->menu()
            ? QAccessible::queryAccessibleInterface(m_action->menu())
            : nullptr;
    }
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && m_action && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !m_action)
            return {};
        return WithoutMnemonic(m_action->text());
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_owner->actionGeometry(m_action);
        return QRect(m_owner->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.disabled = !m_action->isEnabled();
        state.invisible = !m_action->isVisible();
        state.hasPopup = m_action->menu() != nullptr;
        state.focused = m_owner->activeAction() == m_action;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return { m_action && m_action->menu() ? showMenuAction() : pressAction() };
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !m_action->isEnabled() || !actionNames().contains(name))
            return;
        if (m_action->menu())
            m_owner->setActiveAction(m_action);
        else
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenuBar> m_owner;
    QPointer<QAction> m_action;
};

QAccessibleInterface* ItemOf(QMenuBar* owner, QAction* action)
{
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action))
        return known;
    auto* item = new MenuBarItemAccessible(owner, action);
    QAccessible::registerAccessibleInterface(item);
    return item;
}

class CornerMenuBar final : public QAccessibleWidget {
public:
    explicit CornerMenuBar(QMenuBar* bar)
        : QAccessibleWidget(bar, QAccessible::MenuBar)
    { }

    int childCount() const override { return static_cast<int>(BarPopups(bar()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto popups = BarPopups(bar());
        if (index < 0 || index >= popups.size())
            return nullptr;
        return ItemOf(popups[index].first, popups[index].second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto popups = BarPopups(bar());
        for (int index = 0; child && index < popups.size(); ++index) {
            if (child->object() == popups[index].second)
                return index;
        }
        return -1;
    }

private:
    QMenuBar* bar() const { return static_cast<QMenuBar*>(widget()); }
};

} // namespace

QAccessibleInterface* MenuBarAccessible(QObject* object)
{
    // Every bar, whether it has its corner bar yet or not: a bar is read when a client asks,
    // which may be before the window has put Help into its corner.
    auto* bar = qobject_cast<QMenuBar*>(object);
    return bar ? new CornerMenuBar(bar) : nullptr;
}
