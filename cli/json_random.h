#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze random`: the five random numbers as the view shows them, ascending.
QJsonObject RandomJson(const Selections& selections, const DrawHistory& history);
