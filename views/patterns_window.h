#pragma once

#include "analysis_window.h"

// The last 208 draws as a strip of marks, one row per number; a click on a row makes its number
// the tested number, whose marks turn yellow.
class PatternsWindow final : public AnalysisWindow {
public:
    PatternsWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
    void LeftButtonPress(int x, int y) override;
    void DirectRedraw(std::uint16_t command) override;
};
