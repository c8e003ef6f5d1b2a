#pragma once

#include "analysis_window.h"
#include "selection.h"

#include <QString>

#include <cstdint>

// The grid on which the user picks the five numbers of the draw chosen in the entry date window,
// and saves them as that draw.
class EntryWindow final : public AnalysisWindow {
public:
    // Opens on the numbers of RecentDraws record entrySlot: an existing draw with its five
    // numbers chosen, the next draw (209) with five empty boxes.
    EntryWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
    // A press inside the grid's band picks the number under it, and the grid redraws at once.
    void LeftButtonPress(int x, int y) override;
    // cmDrawEntryGrid: the grid update after a pick.
    void DirectRedraw(std::uint16_t command) override;

    bool entryValid() const;
    // Why the last save failed, as the user was told; empty when none failed. "Save New Data
    // and Exit" (idSaveEntry) is the shell's to carry out (Effect::SaveEntry).
    const QString& lastSaveProblem() const;

private:
    void GridUpdate(Canvas& canvas);

    // The boxes as last drawn, so that a grid update erases the frame of a number taken out.
    EntryNumbers m_shownNumbers {};
};
