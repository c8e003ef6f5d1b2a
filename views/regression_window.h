#pragma once

#include "analysis_window.h"

// The drawing trend of the tested number over the five recent spans, with the number chosen by
// Number DOWN/UP or the "Number to Test" menu.
class RegressionWindow final : public AnalysisWindow {
public:
    RegressionWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
    void InvalidateAnalysisArea() override;
};
