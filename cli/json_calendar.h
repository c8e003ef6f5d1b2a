#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;
struct CalendarPageResult;

// The fields every date window's `analyze` prints for the page it shows: selectedDraw with its
// draw number and date, weekday (the day name), year, month, day, the texts, firstWeekday,
// monthLength and cells (6 rows of 7 day numbers, 0 for a blank cell).
QJsonObject CalendarPageJson(const CalendarPageResult& page, const DrawHistory& history);

// `analyze chart-date` and `analyze graph-date`: the page of the selected archive draw.
QJsonObject ArchiveDateJson(const Selections& selections, const DrawHistory& history);
