#pragma once

#include <QJsonObject>

struct AppState;

// `analyze trend-graph`: the span shown (its first and last draw with their numbers and
// dates), its texts and the points of the trend line.
QJsonObject AnalyzeTrendGraphView(const AppState& state);
