#include "json_entry.h"

#include "draw_history.h"
#include "selection.h"
#include "calendar.h"
#include "entry_grid.h"
#include "selection_moves.h"
#include "json_calendar.h"
#include "json_support.h"

#include <QJsonArray>

namespace {

// entryDrawNumber and entryDrawDate: the draw the entry slot holds, null for slot 209, the next
// draw, which has not been drawn yet.
void InsertEntryDraw(QJsonObject& object, const Selections& selections, const DrawHistory& history)
{
    InsertDrawNumberAndDate(object, history, QStringLiteral("entryDraw"),
        selections.entrySlot <= 208
            ? std::optional<int>(EntrySlotDraw(selections.entryTotalDraws, selections.entrySlot))
            : std::nullopt);
}

} // namespace

QJsonObject EntryDateJson(const Selections& selections, const DrawHistory& history)
{
    const CalendarPageResult page = AnalyzeEntryDateFor(selections, history);
    QJsonObject object = CalendarPageJson(page, history);
    object.insert(QStringLiteral("entrySlot"), selections.entrySlot);
    object.insert(QStringLiteral("numbers"), InOrder(page.shownDraw.numbers));
    InsertEntryDraw(object, selections, history);
    return object;
}

QJsonObject EntryJson(const Selections& selections, const DrawHistory& history)
{
    const EntryGridResult grid = AnalyzeEntryFor(selections);
    QJsonObject object {
        { "entrySlot", selections.entrySlot },
        { "entryNumbers", InOrder(grid.entryNumbers) },
        { "entryValid", grid.entryValid },
    };
    InsertEntryDraw(object, selections, history);
    return object;
}
