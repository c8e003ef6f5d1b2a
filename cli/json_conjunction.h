#pragma once

#include <QJsonObject>

struct AppState;

// `analyze conjunction`: the counts and the scale of the conjunction chart for the state's
// tested number and span.
QJsonObject AnalyzeConjunctionView(const AppState& state);
