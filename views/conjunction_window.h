#pragma once

#include "analysis_window.h"

// For the tested number, how often every other number was drawn with it over one recent span.
// A click on a number's label or bar makes it the tested number.
class ConjunctionWindow final : public AnalysisWindow {
public:
    ConjunctionWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
    void LeftButtonPress(int x, int y) override;
};
