#include "json_entry.h"

#include "app_state.h"
#include "calendar.h"
#include "entry_grid.h"
#include "json_calendar.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject AnalyzeEntryDateView(const AppState& state)
{
    const Draw shown = state.history.RecentDraws(state.entrySlot);
    QJsonObject object = CalendarPageJson(AnalyzeCalendarPage(state.selectedDraw, shown));
    object.insert(QStringLiteral("entrySlot"), state.entrySlot);
    object.insert(QStringLiteral("numbers"), InOrder(shown.numbers));
    return object;
}

QJsonObject AnalyzeEntryView(const AppState& state)
{
    return {
        { "entrySlot", state.entrySlot },
        { "entryNumbers", InOrder(state.entryNumbers) },
        { "entryValid", IsEntryValid(state.entryNumbers) },
    };
}
