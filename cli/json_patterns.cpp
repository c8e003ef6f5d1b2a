#include "json_patterns.h"

#include "draw_history.h"
#include "selection.h"
#include "json_support.h"
#include "patterns.h"

#include <algorithm>

QJsonObject PatternsJson(const Selections& selections, const DrawHistory& history)
{
    const PatternsResult result = AnalyzePatternsFor(selections, history);
    QJsonArray strip;
    for (int record = 1; record <= 208; ++record) {
        const Draw& draw = result.recentDraws[record];
        QJsonObject row = DrawAndDate(history, RecordArchiveIndex(history.totalDraws(), record));
        row.insert("numbers", InOrder(draw.numbers));
        row.insert("hasTestedNumber",
            std::find(draw.numbers.begin(), draw.numbers.end(), result.testedNumber)
                != draw.numbers.end());
        strip.append(row);
    }
    return {
        { "testedNumber", result.testedNumber },
        { "strip", strip },
    };
}
