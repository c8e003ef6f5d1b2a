#include "window_hints.h"

#include "command_desk.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>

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

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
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
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    const std::array<std::uint32_t, 5> hints { motifHasFunctions | motifHasDecorations, functions,
        decorations, 0, 0 };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32,
        static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(connection);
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

// Asks the window manager to unroll a window that it rolled up into its title bar (shading, as
// xfwm4's roll-up button or a double click on the title does). Qt knows nothing of shading: the
// request is the one that pagers send (_NET_WM_STATE), and a window that is not rolled up stays
// as it is.
void Unshade(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = Atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = 0; // remove
    message.data.data32[1] = Atom(connection, "_NET_WM_STATE_SHADED");
    message.data.data32[3] = 1; // asked for by the application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// The window in front: the second-level window if one is open, else the first-level one, else
// the main window (CommandDesk::OpenWindows).
QMainWindow* FrontWindow(const CommandDesk& shell)
{
    const std::array<QMainWindow*, 3> open = shell.OpenWindows();
    for (auto window = open.rbegin(); window != open.rend(); ++window) {
        if (*window != nullptr)
            return *window;
    }
    return nullptr;
}

// How deep `window` stands among the program's windows: 0 for the main window, 1 for the
// first-level window, 2 for the second-level one; -1 for a window that is none of these (one
// being closed).
int Depth(const CommandDesk& shell, const QMainWindow* window)
{
    if (window == nullptr)
        return -1;
    const std::array<QMainWindow*, 3> open = shell.OpenWindows();
    for (std::size_t level = 0; level < open.size(); ++level) {
        if (window == open[level])
            return static_cast<int>(level);
    }
    return -1;
}

} // namespace

WindowHints::WindowHints(QMainWindow& window, const CommandDesk& desk)
    : QObject(&window)
    , m_window(window)
    , m_desk(desk)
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
        if (!m_window.isActiveWindow())
            break;
        if (IsCovered())
            BringBackFrontWindow();
        else if (Depth(m_desk, &m_window) > 0)
            Unshade(m_window); // a rolled-up window in front that gets the keyboard
        break;
    case QEvent::WindowStateChange:
        if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            KeepSize();
        // Queued, as the window manager may still be minimizing the windows beneath.
        if (m_window.isMinimized() ? Depth(m_desk, &m_window) > 0 : IsCovered())
            QTimer::singleShot(0, this, &WindowHints::BringBackFrontWindow);
        break;
    case QEvent::Resize:
        if (m_window.isVisible() && m_window.size() != m_window.minimumSize())
            KeepSize();
        break;
    default:
        break;
    }
    return false;
}

bool WindowHints::IsCovered() const
{
    const CommandDesk& shell = m_desk;
    const int depth = Depth(shell, &m_window);
    return depth >= 0 && Depth(shell, FrontWindow(shell)) > depth;
}

void WindowHints::BringBackFrontWindow()
{
    const CommandDesk& shell = m_desk;
    QMainWindow* front = FrontWindow(shell);
    if (front == nullptr || Depth(shell, front) <= 0)
        return;
    // From the bottom up, so that each window comes back above the one it covers.
    const std::array<QMainWindow*, 3> windows = shell.OpenWindows();
    for (QMainWindow* window : windows) {
        if (window == nullptr)
            continue;
        if (window->isMinimized())
            window->showNormal();
        if (window != windows[0])
            Unshade(*window);
    }
    front->raise();
    front->activateWindow();
}

void WindowHints::KeepSize()
{
    if (m_keepSizeQueued)
        return;
    m_keepSizeQueued = true;
    // Queued: the window manager sends the new state and the new size one after the other.
    QTimer::singleShot(0, this, [this] {
        m_keepSizeQueued = false;
        const Qt::WindowStates states = m_window.windowState();
        if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
            m_window.setWindowState(states & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        if (m_window.size() != m_window.minimumSize())
            m_window.resize(m_window.minimumSize());
    });
}
