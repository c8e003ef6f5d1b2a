#pragma once

#include "analysis_window.h"

#include <optional>

// The last 208 draws as a strip of marks, one row per number; a click on a row makes its number
// the tested number, whose marks turn yellow.
class PatternsWindow final : public AnalysisWindow {
public:
    PatternsWindow(Shell& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
    void LeftButtonPress(int x, int y) override;
    void DirectRedraw(std::uint16_t command) override;

private:
    // The first step of every strip update, in a paint or a direct redraw: a pending press
    // makes its row's number the tested number, once.
    void TakePendingSelection();

    // The row y of the last accepted press, until the next strip update takes it.
    std::optional<int> m_pendingRowY;
};
