#pragma once

#include "command_window.h"

// The main window: the logo and the eleven buttons that open the analysis windows.
class MainWindow final : public CommandWindow {
public:
    // Also starts the session's state: viewMain, RecentDraws derived from the ring, a first
    // set of random numbers, the blank record cleared and testedNumber 1.
    explicit MainWindow(CommandDesk& shell);
    ~MainWindow() override;

    void Paint(Canvas& canvas) override;
    // The History and Answers items of the main menu (main_menu.h).
    void HandedCommand(std::uint16_t id) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void MenuItemsChanged() override;

private:
    QImage m_logoBitmap;
};

// The logo's top-left corner in the main window.
inline constexpr int logoX = 225;
inline constexpr int logoY = 40;
