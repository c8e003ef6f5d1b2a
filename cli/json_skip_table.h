#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze skip-table`: the tested number, the span and its length in draws (the whole
// history for the span since the first draw), and the 100 skip counts (skip 0 to 99 or more).
QJsonObject SkipTableJson(const Selections& selections, const DrawHistory& history);
