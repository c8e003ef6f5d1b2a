#pragma once

#include "canvas.h"
#include "resources.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <span>

class QAction;
class QMenuBar;
class QPushButton;
class Shell;
class WindowKeyboard;
struct AppState;

// A push button of a window, in client-area pixels.
struct ButtonLayout {
    std::uint16_t id;
    const char* caption;
    int x;
    int y;
    int width;
    int height;
};

// What makes one window: its ViewState, caption, menu resource and buttons in creation order.
struct WindowLayout {
    std::int16_t viewState;
    const char* title;
    const char* menuResource;
    std::span<const ButtonLayout> buttons;
};

class CanvasWindow;

// The 640 x 440 client area. Its image is what the screen shows: Qt's paint events only copy it
// out, and the window's own paint runs when the window is first shown or uncovered (on an image
// cleared to LightGray) or after InvalidateAnalysisArea (clipped to the analysis area, not
// cleared).
class CanvasWidget final : public QWidget {
public:
    explicit CanvasWidget(CanvasWindow& window);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    // The paint the platform asks for: clear to LightGray, then paint the whole view.
    void PaintAsUncovered();
    // Marks the analysis area (or the repaint area set below) for the next paint, without
    // erasing it.
    void InvalidateAnalysisArea();
    // What InvalidateAnalysisArea marks: the analysis area, unless a view that draws beyond it
    // on a change of selection sets a larger one, so that no part of an earlier picture stays.
    void SetRepaintArea(PixelRect area) { m_repaintArea = area; }
    PixelRect repaintArea() const { return m_repaintArea; }
    // Runs a pending paint now instead of waiting for the event loop.
    void PaintPending();
    // Draws at once on the whole client area, outside any paint, and shows the result.
    void DrawDirect(const std::function<void(Canvas&)>& routine);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CanvasWindow& m_window;
    QImage m_image;
    bool m_platformPaintDue = true;
    PixelRect m_pendingRepaint {};
    PixelRect m_repaintArea = analysisArea;
};

// The common window of the program: a captioned top-level window with its menu bar above the
// client area, its buttons in the client area, and every button and menu command sent to the
// one shared command table.
class CanvasWindow : public QMainWindow {
public:
    CanvasWindow(Shell& shell, const WindowLayout& layout, QWidget* parent, Qt::WindowFlags flags);

    Shell& shell() const { return m_shell; }
    AppState& state() const;
    std::int16_t viewState() const { return m_viewState; }
    CanvasWidget& canvasWidget() const { return *m_canvas; }
    // The window's keys (keyboard.h).
    WindowKeyboard& keyboard() const { return *m_keyboard; }

    // The view's drawing: every paint draws the whole view, the canvas clips it.
    virtual void Paint(Canvas& canvas) = 0;
    // A left-button press at a client pixel; only a few views answer it.
    virtual void LeftButtonPress(int x, int y);
    // Commands the window answers itself before the shared table; true when it did.
    virtual bool HandleOwnCommand(std::uint16_t id);
    // A shared command whose effect belongs to the view in front: the random generator's
    // button (1019) and the date windows' commands (1020..1026, 301..304, 401..404), the latter
    // only while no second-level window is in front. Other windows pass them over.
    virtual void ViewCommand(std::uint16_t id);
    // An internal redraw command (cmDrawCalendar .. cmDrawEntryGrid): draws one part of the view
    // at once through canvasWidget().DrawDirect. Other windows pass them over.
    virtual void DirectRedraw(std::uint16_t command);

    void InvalidateAnalysisArea() { m_canvas->InvalidateAnalysisArea(); }

    // Greys or enables the menu items with these ids (ids the menu lacks are passed over).
    void SetMenuItemsEnabled(std::span<const std::uint16_t> ids, bool enabled);
    bool IsMenuItemEnabled(std::uint16_t id) const;
    // The menu action of a command id, or nullptr.
    QAction* MenuAction(std::uint16_t id) const;
    QPushButton* Button(std::uint16_t id) const;

    // Closes the window on behalf of a command; a close asked for by the window manager goes
    // through the window's exit command instead.
    void CloseByCommand();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The command a close request from the window manager stands for; 0 to refuse the close.
    virtual std::uint16_t CloseRequestCommand() const { return 0; }

private:
    void BuildMenuBar(const MenuResource& resource);

    Shell& m_shell;
    std::int16_t m_viewState;
    CanvasWidget* m_canvas;
    WindowKeyboard* m_keyboard = nullptr;
    std::map<std::uint16_t, QAction*> m_menuActions;
    std::map<std::uint16_t, QPushButton*> m_buttons;
    bool m_closingByCommand = false;
};
