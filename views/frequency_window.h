#pragma once

#include "analysis_window.h"

// How often each number was drawn over one recent span, chosen with the span buttons.
class FrequencyWindow final : public AnalysisWindow {
public:
    FrequencyWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
};
