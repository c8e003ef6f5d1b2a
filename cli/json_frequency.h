#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze frequency`: how often each number was drawn in the span, and the chart's scale.
QJsonObject FrequencyJson(const Selections& selections, const DrawHistory& history);
