#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze regression`: the drawn flags and the five span regressions for the state's tested
// number, with the row texts exactly as the view draws them.
QJsonObject RegressionJson(const Selections& selections, const DrawHistory& history);
