#include "json_patterns.h"

#include "app_state.h"
#include "patterns.h"

QJsonObject AnalyzePatternsView(const AppState& state)
{
    const PatternsResult result = AnalyzePatterns(state.history, state.testedNumber);
    return {
        { "testedNumber", result.testedNumber },
    };
}
