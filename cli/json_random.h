#pragma once

#include <QJsonObject>

struct AppState;

// `analyze random`: the five random numbers as the view shows them, ascending.
QJsonObject AnalyzeRandomView(const AppState& state);
