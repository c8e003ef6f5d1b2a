#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze patterns`: the tested number whose marks the strip shows in yellow, and the strip:
// its 208 draws oldest first, each with its draw number counted from 1, date, numbers and
// whether it holds the tested number.
QJsonObject PatternsJson(const Selections& selections, const DrawHistory& history);
