#include "window_hints.h"

#include "canvas_window.h"
#include "shell.h"
#include "main_window.h"

#include <QEvent>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The connection to the X server, or nullptr on another platform.
xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

// The Motif window manager hints, which the X11 window managers read for the boxes and moves
// they offer: flags, functions, decorations, input mode, status.
constexpr std::uint32_t motifHasFunctions = 1U << 0;
constexpr std::uint32_t motifHasDecorations = 1U << 1;
constexpr std::uint32_t motifFunctionMove = 1U << 2;
constexpr std::uint32_t motifFunctionMinimize = 1U << 3;
constexpr std::uint32_t motifFunctionClose = 1U << 5;
constexpr std::uint32_t motifDecorationBorder = 1U << 1;
constexpr std::uint32_t motifDecorationTitle = 1U << 3;
constexpr std::uint32_t motifDecorationMenu = 1U << 4;
constexpr std::uint32_t motifDecorationMinimize = 1U << 5;

// Qt writes these hints when it creates the window, and offers no flags that allow moving
// alone (without a function for a box it names no function at all, which window managers read
// as all of them), nor a window without a sizing border. Written after Qt's, before the window
// is mapped, when the window manager reads them.
void HintFunctions(QWidget& window, std::uint32_t functions, std::uint32_t decorations)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (atom == nullptr)
        return;
    const std::array<std::uint32_t, 5> hints { motifHasFunctions | motifHasDecorations, functions,
        decorations, 0, 0 };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32,
        static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(connection);
    std::free(atom);
}

// Qt names a transient parent to the window manager only for dialogs and other secondary
// types, and removes the property from any other window as it maps it; so it is written once
// the window has been asked to map. Window managers follow a change of it.
void HintTransientFor(QWidget& window, const QWidget& covered)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    const auto coveredId = static_cast<xcb_window_t>(covered.window()->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
        1, &coveredId);
    xcb_flush(connection);
}

} // namespace

WindowHints::WindowHints(CanvasWindow& window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
}

bool WindowHints::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Every window but the main window covers another: it only moves. The main window has
        // its system menu, minimize and close, and no sizing border.
        if (m_window.parentWidget() != nullptr)
            HintFunctions(
                m_window, motifFunctionMove, motifDecorationBorder | motifDecorationTitle);
        else
            HintFunctions(m_window, motifFunctionMove | motifFunctionMinimize | motifFunctionClose,
                motifDecorationBorder | motifDecorationTitle | motifDecorationMenu
                    | motifDecorationMinimize);
        break;
    case QEvent::ShowToParent:
        if (const QWidget* covered = m_window.parentWidget())
            HintTransientFor(m_window, *covered);
        break;
    case QEvent::ActivationChange:
        if (m_window.isActiveWindow())
            BringBackCoveringWindows();
        break;
    case QEvent::WindowStateChange:
        if (!m_window.isMinimized())
            BringBackCoveringWindows();
        break;
    default:
        break;
    }
    return false;
}

void WindowHints::BringBackCoveringWindows()
{
    const Shell& shell = m_window.shell();
    CanvasWindow* const covering[] = { shell.firstLevelWindow(), shell.secondLevelWindow() };
    bool above = &m_window == shell.mainWindow();
    bool broughtBack = false;
    for (CanvasWindow* window : covering) {
        if (window == nullptr)
            continue;
        if (above && (window->isMinimized() || !window->isVisible())) {
            window->showNormal();
            broughtBack = true;
        }
        above = above || window == &m_window;
    }
    if (!broughtBack)
        return;
    CanvasWindow* front = shell.FrontWindow();
    front->raise();
    front->activateWindow();
}
