#pragma once

#include <QJsonObject>

struct AppState;

// `analyze trend-graph`: the span shown, its texts and the points of the trend line.
QJsonObject AnalyzeTrendGraphView(const AppState& state);
