#include "date_window.h"

#include "app_state.h"
#include "command_ids.h"

namespace {

bool IsNavigation(std::uint16_t id)
{
    return (id >= idFirstCalendarMove && id <= idLastCalendarMove)
        || (id >= cmFirstGoBack && id <= cmLastGoBack)
        || (id >= cmFirstGoForward && id <= cmLastGoForward);
}

} // namespace

DateWindow::DateWindow(Shell& shell, const WindowLayout& layout, QWidget* parent)
    : AnalysisWindow(shell, layout, parent, Level::First)
{ }

void DateWindow::Paint(Canvas& canvas)
{
    CalendarFrame(canvas, state().viewState);
    CalendarPage(canvas, CurrentPage());
}

void DateWindow::ViewCommand(std::uint16_t id)
{
    if (id == idViewSecondLevel) {
        if (state().viewState == viewState())
            OpenSecondLevel();
        return;
    }
    if (!IsNavigation(id))
        return;
    Navigate(id);
    shell().Send(cmDrawCalendar);
}

void DateWindow::DirectRedraw(std::uint16_t command)
{
    if (command != cmDrawCalendar)
        return;
    const CalendarPageResult page = CurrentPage();
    canvasWidget().DrawDirect([&page](Canvas& canvas) { CalendarPage(canvas, page); });
}

CalendarPageResult DateWindow::CurrentPage() const
{
    return AnalyzeCalendarPage(state().selectedDraw, ShownDraw());
}

void ArchiveDateWindow::Navigate(std::uint16_t id)
{
    state().selectedDraw = static_cast<std::int16_t>(
        MoveArchiveSelection(state().selectedDraw, state().history.totalDraws(), id));
}

Draw ArchiveDateWindow::ShownDraw() const
{
    return ArchiveDrawOrBlank(state().history.Archive(), state().selectedDraw);
}
