#include "graph_date_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "trend_graph_window.h"

#include <array>

namespace {

constexpr ButtonSpec graphDateButtons[] = {
    { idViewSecondLevel, "View Graph", 318, 310, 310, 60 },
    { idExit, "Exit", 318, 370, 310, 60 },
    { idOneDrawBack, "1 Draw Back", 10, 310, 150, 40 },
    { idEightDrawsBack, "8 Draws Back", 10, 350, 150, 40 },
    { idFirstEnteredDraw, "First Entered Draw", 10, 390, 150, 40 },
    { idOneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40 },
    { idEightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40 },
    { idLastEnteredDraw, "Last Entered Draw", 160, 390, 150, 40 },
};

constexpr WindowSpec graphDateWindowSpec { 8, "Archives - Trend Graph Select Date", "menu8",
    graphDateButtons };

// Greyed while the trend graph is open: the help item and the Go Back and Go Forward items.
constexpr std::array<std::uint16_t, 9> greyedByGraph {
    cmGraphDateHelp,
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

GraphDateWindow::GraphDateWindow(Shell& shell, QWidget* parent)
    : ArchiveDateWindow(shell, graphDateWindowSpec, parent)
{
    state().selectedDraw = 0;
}

void GraphDateWindow::OpenSecondLevel()
{
    OpenSecondLevelWindow<TrendGraphWindow>(greyedByGraph);
}
