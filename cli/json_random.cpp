#include "json_random.h"

#include "draw_history.h"
#include "selection.h"
#include "json_support.h"
#include "random_view.h"

QJsonObject RandomJson(const Selections& selections, const DrawHistory& history)
{
    return { { "randomNumbers", InOrder(AnalyzeRandomFor(selections, history).randomNumbers) } };
}
