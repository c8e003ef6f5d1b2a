#include "json_main.h"

#include "draw_history.h"

QJsonObject MainJson(const Selections&, const DrawHistory& history)
{
    return {
        { "totalDraws", history.totalDraws() },
        { "ringPosition", history.ringPosition() },
        { "ringCycles", history.ringCycles() },
    };
}
