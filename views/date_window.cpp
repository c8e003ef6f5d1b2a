#include "date_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "shell.h"
#include "view_accessibility.h"

namespace {

// What each date window asks the user to pick.
std::string DateWindowPurpose(std::int16_t viewState)
{
    switch (viewState) {
    case viewChartDate:
        return "Pick on the draw calendar the last draw that the frequency chart counts";
    case viewEntryDate:
        return "Pick on the draw calendar the draw to enter or change";
    default:
        return "Pick on the draw calendar the first draw of the trend graph";
    }
}

std::string NumbersText(const Draw& draw)
{
    std::string text;
    for (const std::uint8_t number : draw.numbers)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    return text;
}

} // namespace

DateWindow::DateWindow(Shell& shell, const WindowLayout& layout, QWidget* parent)
    : AnalysisWindow(shell, layout, parent, Level::First)
{
    ExposeView(canvasWidget(), [this] {
        const CalendarPageResult page = CurrentPage();
        return ViewReading { DateWindowPurpose(viewState()), {},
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

CalendarPageResult ArchiveDateWindow::CurrentPage() const
{
    return AnalyzeArchiveDateFor(state(), state().history);
}
