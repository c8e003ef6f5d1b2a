#pragma once

#include "analysis_window.h"

// Shows the current set of five random numbers in block digits and generates a new set on
// request. The set belongs to the whole program: the window neither makes nor resets it.
class RandomWindow final : public AnalysisWindow {
public:
    RandomWindow(Shell& shell, QWidget* parent);

    void Paint(Canvas& canvas) override;
    void ViewCommand(std::uint16_t id) override;
};
