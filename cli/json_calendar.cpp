#include "json_calendar.h"

#include "draw_history.h"
#include "selection.h"
#include "calendar.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject CalendarPageJson(const CalendarPageResult& page, const DrawHistory& history)
{
    QJsonArray cells;
    for (const auto& row : page.page.cells) {
        QJsonArray days;
        for (const int day : row)
            days.append(day);
        cells.append(days);
    }
    const auto& date = page.date.date;
    QJsonObject object {
        { "selectedDraw", page.selectedDraw },
        { "weekday", QLatin1String(dayNames[page.date.weekday]) },
        { "year", static_cast<int>(date.year()) },
        { "month", static_cast<int>(static_cast<unsigned>(date.month())) },
        { "day", static_cast<int>(static_cast<unsigned>(date.day())) },
        { "selectedDateText", QString::fromStdString(page.selectedDateText) },
        { "pageCaption", QString::fromStdString(page.pageCaption) },
        { "spanCaption", QString::fromStdString(page.spanCaption) },
        { "monthTitle", QString::fromStdString(page.monthTitle) },
        { "firstWeekday", page.page.firstWeekday },
        { "monthLength", page.page.monthLength },
        { "cells", cells },
    };
    InsertDrawNumberAndDate(object, history, QStringLiteral("selectedDraw"), page.selectedDraw);
    return object;
}

QJsonObject ArchiveDateJson(const Selections& selections, const DrawHistory& history)
{
    return CalendarPageJson(AnalyzeArchiveDateFor(selections, history), history);
}
