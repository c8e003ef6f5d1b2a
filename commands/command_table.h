#pragma once

#include <QPointer>

#include <cstdint>
#include <span>

class CanvasWindow;
class MainWindow;
struct AppState;

// Routes every command of every window through the one command table, and keeps track of the
// windows that are open: the main window, at most one first-level and one second-level window.
class Shell {
public:
    // Makes the first-level window that main-window button `buttonId` (1000..1009) opens, as a
    // child of `parent`; nullptr for a view the program does not have.
    using FirstLevelFactory
        = CanvasWindow* (*)(std::uint16_t buttonId, Shell& shell, MainWindow& parent);

    Shell(AppState& state, FirstLevelFactory createFirstLevel);

    AppState& state() const { return m_state; }

    void SetMainWindow(MainWindow* window);
    MainWindow* mainWindow() const;
    CanvasWindow* firstLevelWindow() const;
    CanvasWindow* secondLevelWindow() const;
    // The window in front: the second-level window if one is open, else the first-level one,
    // else the main window.
    CanvasWindow* FrontWindow() const;

    // Delivers a button or menu command to `target` (the window that owns the button or menu).
    void Deliver(std::uint16_t id, CanvasWindow& target);
    // Sends an internal command to the front window; it has been handled when this returns.
    void Send(std::uint16_t id);

    // Opening and leaving windows, as the command handlers do it.
    void OpenFirstLevel(std::uint16_t buttonId);
    // Opens `window`, just made as a child of the date window in front, as the second level.
    void OpenSecondLevel(CanvasWindow* window);
    void LeaveFirstLevel(CanvasWindow& window);
    void LeaveSecondLevel(CanvasWindow& window);

    // Set by tests and the command-line tool: where modal dialogs would block, they are only
    // recorded (the command that opened the last one).
    bool suppressDialogs = false;
    std::uint16_t lastDialogCommand = 0;

private:
    AppState& m_state;
    FirstLevelFactory m_createFirstLevel;
    QPointer<CanvasWindow> m_main;
    QPointer<CanvasWindow> m_firstLevel;
    QPointer<CanvasWindow> m_secondLevel;
};

// The menu items of the main window greyed while an analysis window is open: About and the
// ten help items.
std::span<const std::uint16_t> MainMenuItemsGreyedByAnalysis();

// The Go Back and Go Forward items (301..304, 401..404) that a date window greys while its
// second-level window is open.
std::span<const std::uint16_t> DateNavigationItems();
