#include "date_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "shell.h"
#include "view_accessibility.h"

namespace {

std::string NumbersText(const Draw& draw)
{
    std::string text;
    for (const std::uint8_t number : draw.numbers)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    return text;
}

} // namespace

DateWindow::DateWindow(
    Shell& shell, const WindowLayout& layout, const char* purpose, QWidget* parent)
    : AnalysisWindow(shell, layout, parent, Level::First)
{
    ExposeView(canvasWidget(), [this, purpose] {
        const CalendarPageResult page = CurrentPage();
        return ViewReading { purpose, {},
            { { "Selected date", page.selectedDateText }, { "Page", page.pageCaption },
                { "Span", page.spanCaption },
                { "Numbers of the draw", NumbersText(page.shownDraw) } } };
    });
}

void DateWindow::Paint(Canvas& canvas)
{
    CalendarFrame(canvas, state().viewState);
    CalendarPage(canvas, CurrentPage());
}

void DateWindow::DirectRedraw(std::uint16_t command)
{
    if (command != cmDrawCalendar)
        return;
    const CalendarPageResult page = CurrentPage();
    canvasWidget().DrawDirect([&page](Canvas& canvas) { CalendarPage(canvas, page); });
}

ArchiveDateWindow::ArchiveDateWindow(Shell& shell, const ArchiveDateView& view, QWidget* parent)
    : DateWindow(shell,
        WindowLayout { view.viewState, view.title, ArchiveDateButtons(view.viewButtonCaption) },
        view.purpose, parent)
    , m_view(view)
{ }

CalendarPageResult ArchiveDateWindow::CurrentPage() const
{
    return AnalyzeArchiveDateFor(state(), state().history);
}

CommandWindow* ArchiveDateWindow::CreateSecondLevel()
{
    return m_view.createSecondLevel(shell(), this);
}
