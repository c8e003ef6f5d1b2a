#pragma once

#include "analysis_window.h"

// The 'OVERDUE' rating of every number over the last 208 draws; nothing changes it while open.
class OverdueWindow final : public AnalysisWindow {
public:
    OverdueWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
};
