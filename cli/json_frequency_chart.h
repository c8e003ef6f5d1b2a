#pragma once

#include <QJsonObject>

struct AppState;

// `analyze frequency-chart`: the counts from the first draw through the selected one, the
// scale, the label step and the bar heights.
QJsonObject AnalyzeFrequencyChartView(const AppState& state);
