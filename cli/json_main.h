#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze main`: the size of the history and where its ring of recent draws stands.
QJsonObject MainJson(const Selections& selections, const DrawHistory& history);
