#pragma once

#include "analysis_window.h"

struct SkipTableResult;

// For the tested number, how often it skipped each number of draws between its drawings. A
// change of the number or the span redraws the table at once (cmDrawSkipTable), not the view.
class SkipTableWindow final : public AnalysisWindow {
public:
    SkipTableWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
    void DirectRedraw(std::uint16_t command) override;

private:
    SkipTableResult Analyze() const;
};
