#include "random_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "random_view.h"
#include "view_accessibility.h"

namespace {

constexpr ButtonLayout randomButtons[] = {
    { idGenerateRandom, "Generate New Random Numbers", 7, 386, 410, 50 },
    { idExit, "Exit", 417, 386, 215, 50 },
};

constexpr WindowLayout randomWindowLayout { viewRandom, "Random Numbers Generator", randomButtons };

} // namespace

RandomWindow::RandomWindow(CommandDesk& shell, QWidget* parent)
    : AnalysisWindow(shell, randomWindowLayout, parent, Level::First)
{
    ExposeView(canvasWidget(), [this] {
        std::string numbers;
        for (const std::uint8_t number : AnalyzeRandomFor(state(), state().history()).randomNumbers)
            numbers += (numbers.empty() ? "" : " ") + std::to_string(number);
        return ViewReading { "Five random numbers from 1 to 35", {},
            { { "Random numbers", numbers } } };
    });
}

void RandomWindow::Paint(Canvas& canvas)
{
    PaintRandom(canvas, AnalyzeRandomFor(state(), state().history()));
}
