#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze frequency-chart`: the counts from the first draw through the selected one, the
// scale, the label step and the bar heights.
QJsonObject FrequencyChartJson(const Selections& selections, const DrawHistory& history);
