#pragma once

#include "analysis_window.h"

// The drawing trend of the tested number over up to 600 draws from the draw picked in the
// graph's date window; a second-level window over it.
class TrendGraphWindow final : public AnalysisWindow {
public:
    TrendGraphWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
};
