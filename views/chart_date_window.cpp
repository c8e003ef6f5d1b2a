#include "chart_date_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "frequency_chart_window.h"

#include <array>

namespace {

constexpr ButtonSpec chartDateButtons[] = {
    { idViewSecondLevel, "View Chart", 318, 310, 310, 60 },
    { idExit, "Exit", 318, 370, 310, 60 },
    { idOneDrawBack, "1 Draw Back", 10, 310, 150, 40 },
    { idEightDrawsBack, "8 Draws Back", 10, 350, 150, 40 },
    { idFirstEnteredDraw, "First Entered Draw", 10, 390, 150, 40 },
    { idOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40 },
    { idEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40 },
    { idLastEnteredDraw, "Last Entered Draw", 160, 390, 150, 40 },
};

constexpr WindowSpec chartDateWindowSpec { 5, "Frequency Chart - Select Date", "menu5",
    chartDateButtons };

// Greyed while the frequency chart is open: the help item and the Go Back and Go Forward items.
constexpr std::array<std::uint16_t, 9> greyedByChart {
    cmChartDateHelp,
    301,
    302,
    303,
    304,
    401,
    402,
    403,
    404,
};

} // namespace

ChartDateWindow::ChartDateWindow(Shell& shell, QWidget* parent)
    : ArchiveDateWindow(shell, chartDateWindowSpec, parent)
{
    state().selectedDraw = static_cast<std::int16_t>(state().history.totalDraws() - 1);
}

void ChartDateWindow::OpenSecondLevel()
{
    OpenSecondLevelWindow<FrequencyChartWindow>(greyedByChart);
}
