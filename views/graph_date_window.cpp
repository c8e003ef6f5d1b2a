#include "graph_date_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "trend_graph_window.h"

namespace {

constexpr auto graphDateButtons = ArchiveDateButtons("View Graph");

constexpr WindowLayout graphDateWindowLayout { viewGraphDate, "Archives - Trend Graph Select Date",
    "menu8", graphDateButtons };

} // namespace

GraphDateWindow::GraphDateWindow(Shell& shell, QWidget* parent)
    : ArchiveDateWindow(shell, graphDateWindowLayout, parent)
{ }

CommandWindow* GraphDateWindow::CreateSecondLevel()
{
    return new TrendGraphWindow(shell(), this);
}
