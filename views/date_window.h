#pragma once

#include "analysis_window.h"
#include "calendar.h"
#include "command_ids.h"

#include <array>
#include <cstdint>

// A first-level window that picks one draw on a calendar page and opens a second-level window
// on it with its button idViewSecondLevel. Its paint draws CalendarFrame and then CalendarPage;
// every navigation command moves the selection by the command rules and then draws the page
// directly (cmDrawCalendar), also when the selection did not change.
//
// A new date window plugs in by deriving from DateWindow, passing its WindowLayout (ViewState,
// caption, menu, buttons), and supplying:
//  - CurrentPage(): its Analyze...For, the page of selectedDraw with the five numbers for the
//    boxes;
//  - CreateSecondLevel(): `new ItsWindow(shell(), this)`.
// The command rules set its selection when it opens, move it (only while no second-level window
// is in front), and open the second level (with the items they grey meanwhile) only from the
// window in front; a new date window adds its route and its moves to them.
class DateWindow : public AnalysisWindow {
public:
    DateWindow(Shell& shell, const WindowLayout& layout, QWidget* parent);

    void Paint(Canvas& canvas) final;
    void DirectRedraw(std::uint16_t command) final;

    // What the page shows now.
    virtual CalendarPageResult CurrentPage() const = 0;
};

// A date window whose selection ranges over the whole archive, 0..totalDraws - 1, with every
// navigation command and the selected archive draw in the boxes.
class ArchiveDateWindow : public DateWindow {
public:
    using DateWindow::DateWindow;

    CalendarPageResult CurrentPage() const override;
};

// The buttons of an archive date window, in creation order; `viewCaption` names its view
// button (idViewSecondLevel).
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
