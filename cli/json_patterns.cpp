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
        const int index = state.history.totalDraws() - 209 + record;
        strip.append(QJsonObject {
            { "draw", index + 1 },
            { "date", QString::fromStdString(IsoDrawDate(index)) },
            { "numbers", InOrder(draw.numbers) },
            { "hasTestedNumber",
                std::find(draw.numbers.begin(), draw.numbers.end(), result.testedNumber)
                    != draw.numbers.end() },
        });
    }
    return {
        { "testedNumber", result.testedNumber },
        { "strip", strip },
    };
}
