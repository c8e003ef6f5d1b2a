#pragma once

#include <QJsonObject>

struct AppState;

// `analyze regression`: the drawn flags and the five span regressions for the state's tested
// number, with the row texts exactly as the view draws them.
QJsonObject AnalyzeRegressionView(const AppState& state);
