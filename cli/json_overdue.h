#pragma once

#include <QJsonObject>

struct AppState;

// `analyze overdue`: the weighted frequencies, scores, bar heights and scale of the chart.
QJsonObject AnalyzeOverdueView(const AppState& state);
