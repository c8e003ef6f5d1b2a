#pragma once

#include <QJsonObject>

struct AppState;

// `analyze patterns`: the tested number whose marks the strip shows in yellow.
QJsonObject AnalyzePatternsView(const AppState& state);
