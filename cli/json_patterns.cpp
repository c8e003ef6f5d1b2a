#include "json_patterns.h"

#include "app_state.h"
#include "json_support.h"
#include "patterns.h"

#include <algorithm>

QJsonObject AnalyzePatternsView(const AppState& state)
{
    const PatternsResult result = AnalyzePatterns(state.history, state.testedNumber);
    QJsonArray strip;
    for (int record = 1; record <= 208; ++record) {
        const Draw& draw = result.recentDraws[record];
        QJsonObject row = DrawAndDate(RecordArchiveIndex(state.history.totalDraws(), record));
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
