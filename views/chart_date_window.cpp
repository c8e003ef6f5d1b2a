#include "chart_date_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "frequency_chart_window.h"

namespace {

constexpr auto chartDateButtons = ArchiveDateButtons("View Chart");

constexpr WindowLayout chartDateWindowLayout { viewChartDate, "Frequency Chart - Select Date",
    "menu5", chartDateButtons };

} // namespace

ChartDateWindow::ChartDateWindow(Shell& shell, QWidget* parent)
    : ArchiveDateWindow(shell, chartDateWindowLayout, parent)
{ }

CommandWindow* ChartDateWindow::CreateSecondLevel()
{
    return new FrequencyChartWindow(shell(), this);
}
