#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze conjunction`: the counts and the scale of the conjunction chart for the state's
// tested number and span.
QJsonObject ConjunctionJson(const Selections& selections, const DrawHistory& history);
