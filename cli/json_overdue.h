#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze overdue`: the weighted frequencies, scores, bar heights and scale of the chart.
QJsonObject OverdueJson(const Selections& selections, const DrawHistory& history);
