#include "json_trend_graph.h"

#include "draw_history.h"
#include "selection.h"
#include "json_support.h"
#include "trend_graph.h"

#include <QJsonArray>

QJsonObject TrendGraphJson(const Selections& selections, const DrawHistory& history)
{
    const TrendGraphResult result = AnalyzeTrendGraphFor(selections, history);
    QJsonArray points;
    for (const auto& [x, y] : result.points)
        points.append(QJsonArray { x, y });
    QJsonObject object {
        { "testedNumber", result.testedNumber },
        { "selectedDraw", result.selectedDraw },
        { "endDraw", result.endDraw },
        { "countText", QString::fromStdString(result.countText) },
        { "endDateText", QString::fromStdString(result.endDateText) },
        { "points", points },
    };
    InsertDrawNumberAndDate(object, history, QStringLiteral("selectedDraw"), result.selectedDraw);
    InsertDrawNumberAndDate(object, history, QStringLiteral("endDraw"), result.endDraw);
    return object;
}
