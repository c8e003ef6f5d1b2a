#include "json_entry.h"

#include "app_state.h"
#include "calendar.h"
#include "entry_grid.h"
#include "selection_moves.h"
#include "json_calendar.h"
#include "json_support.h"

#include <QJsonArray>

namespace {

// entryDrawNumber and entryDrawDate: the draw the entry slot holds, null for slot 209, the next
// draw, which has not been drawn yet.
void InsertEntryDraw(QJsonObject& object, const AppState& state)
{
    InsertDrawNumberAndDate(object, QStringLiteral("entryDraw"),
        state.entrySlot <= 208
            ? std::optional<int>(EntrySlotDraw(state.entryTotalDraws, state.entrySlot))
            : std::nullopt);
}

} // namespace

QJsonObject AnalyzeEntryDateView(const AppState& state)
{
    const Draw shown = state.history.RecentDraws(state.entrySlot);
    QJsonObject object = CalendarPageJson(AnalyzeCalendarPage(state.selectedDraw, shown));
    object.insert(QStringLiteral("entrySlot"), state.entrySlot);
    object.insert(QStringLiteral("numbers"), InOrder(shown.numbers));
    InsertEntryDraw(object, state);
    return object;
}

QJsonObject AnalyzeEntryView(const AppState& state)
{
    QJsonObject object {
        { "entrySlot", state.entrySlot },
        { "entryNumbers", InOrder(state.entryNumbers) },
        { "entryValid", IsEntryValid(state.entryNumbers) },
    };
    InsertEntryDraw(object, state);
    return object;
}
