#include "json_random.h"

#include "app_state.h"
#include "json_support.h"
#include "random_view.h"

QJsonObject AnalyzeRandomView(const AppState& state)
{
    return { { "randomNumbers", InOrder(AnalyzeRandom(state.randomNumbers).randomNumbers) } };
}
