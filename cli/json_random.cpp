#include "json_random.h"

#include "app_state.h"
#include "random_view.h"

#include <QJsonArray>

QJsonObject AnalyzeRandomView(const AppState& state)
{
    QJsonArray numbers;
    for (const std::uint8_t number : AnalyzeRandom(state.randomNumbers).randomNumbers)
        numbers.append(number);
    return { { "randomNumbers", numbers } };
}
