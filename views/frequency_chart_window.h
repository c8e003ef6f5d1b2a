#pragma once

#include "analysis_window.h"

// How often each number was drawn from the first draw through the draw picked in the chart's
// date window; a second-level window over it.
class FrequencyChartWindow final : public AnalysisWindow {
public:
    FrequencyChartWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
};
