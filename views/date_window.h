#pragma once

#include "analysis_window.h"
#include "calendar.h"
#include "command_ids.h"
#include "command_table.h"

#include <array>
#include <cstdint>
#include <span>

// A first-level window that picks one draw on a calendar page and opens a second-level window
// on it with its button 1020. Its paint draws CalendarFrame and then CalendarPage; every
// navigation command moves the selection by the window's own rules and then sends
// cmDrawCalendar, which draws the page directly, also when the selection did not change.
//
// A new date window plugs in by deriving from DateWindow, passing its WindowLayout (ViewState,
// caption, menu, buttons), setting its selection in its constructor, and supplying:
//  - Navigate(id): its move rules for the navigation ids it offers (1021..1026, 301..304,
//    401..404); ids it does not offer should leave the selection as it is;
//  - ShownDraw(): the five numbers for the boxes (the page shows the date of AppState's
//    selectedDraw);
//  - OpenSecondLevel(): usually one call of OpenSecondLevelWindow<ItsWindow>(greyed items).
// The shared command table only hands these commands over while no second-level window is in
// front; 1020 reaches OpenSecondLevel only in the window's own ViewState.
class DateWindow : public AnalysisWindow {
public:
    DateWindow(Shell& shell, const WindowLayout& layout, QWidget* parent);

    void Paint(Canvas& canvas) final;
    void ViewCommand(std::uint16_t id) final;
    void DirectRedraw(std::uint16_t command) final;

    // What the page shows now.
    CalendarPageResult CurrentPage() const;

protected:
    virtual void Navigate(std::uint16_t id) = 0;
    virtual Draw ShownDraw() const = 0;
    virtual void OpenSecondLevel() = 0;

    // Greys `greyedItems` of this window's menu, makes `Window` as a child of this window (its
    // constructor sets the second-level ViewState) and shows it in front. The exit of the
    // second-level window (Shell::LeaveSecondLevel) enables the items again.
    template <typename Window>
    void OpenSecondLevelWindow(std::span<const std::uint16_t> greyedItems)
    {
        SetMenuItemsEnabled(greyedItems, false);
        shell().OpenSecondLevel(new Window(shell(), this));
    }
};

// A date window whose selection ranges over the whole archive, 0..totalDraws - 1, with every
// navigation command and the selected archive draw in the boxes.
class ArchiveDateWindow : public DateWindow {
public:
    using DateWindow::DateWindow;

protected:
    void Navigate(std::uint16_t id) override;
    Draw ShownDraw() const override;

    // Opens the archive view `Window`, greying the Go Back and Go Forward items and this
    // window's help item `helpItem` while it is open.
    template <typename Window> void OpenArchiveView(std::uint16_t helpItem)
    {
        SetMenuItemsEnabled(DateNavigationItems(), false);
        const std::uint16_t greyed[] = { helpItem };
        OpenSecondLevelWindow<Window>(greyed);
    }
};

// The buttons of an archive date window, in creation order; `viewCaption` names its view
// button (1020).
constexpr std::array<ButtonLayout, 8> ArchiveDateButtons(const char* viewCaption)
{
    return { {
        { idViewSecondLevel, viewCaption, 318, 310, 310, 60 },
        { idExit, "Exit", 318, 370, 310, 60 },
        { idOneDrawBack, "1 Draw Back", 10, 310, 150, 40 },
        { idEightDrawsBack, "8 Draws Back", 10, 350, 150, 40 },
        { idFirstEnteredDraw, "First Entered Draw", 10, 390, 150, 40 },
        { idOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40 },
        { idEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40 },
        { idLastEnteredDraw, "Last Entered Draw", 160, 390, 150, 40 },
    } };
}
