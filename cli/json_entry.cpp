#include "json_entry.h"

#include "app_state.h"
#include "calendar.h"
#include "entry_grid.h"
#include "json_calendar.h"

#include <QJsonArray>

namespace {

QJsonArray Numbers(const std::array<std::uint8_t, 5>& numbers)
{
    QJsonArray array;
    for (const std::uint8_t number : numbers)
        array.append(number);
    return array;
}

} // namespace

QJsonObject AnalyzeEntryDateView(const AppState& state)
{
    const Draw shown = state.history.RecentDraws(state.entrySlot);
    QJsonObject object = CalendarPageJson(AnalyzeCalendarPage(state.selectedDraw, shown));
    object.insert(QStringLiteral("entrySlot"), state.entrySlot);
    object.insert(QStringLiteral("numbers"), Numbers(shown.numbers));
    return object;
}

QJsonObject AnalyzeEntryView(const AppState& state)
{
    return {
        { "entrySlot", state.entrySlot },
        { "entryNumbers", Numbers(state.entryNumbers) },
        { "entryValid", IsEntryValid(state.entryNumbers) },
    };
}
