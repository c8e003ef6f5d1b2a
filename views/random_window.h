#pragma once

#include "analysis_window.h"

// Shows the current set of five random numbers in block digits; its button asks the rules for a
// new set. The set belongs to the whole program: the window neither makes nor resets it.
class RandomWindow final : public AnalysisWindow {
public:
    RandomWindow(CommandDesk& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
};
