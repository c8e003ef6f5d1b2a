#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze trend-graph`: the span shown (its first and last draw with their numbers and
// dates), its texts and the points of the trend line.
QJsonObject TrendGraphJson(const Selections& selections, const DrawHistory& history);
