#pragma once

#include <QJsonObject>

struct WheelReport;

// The line `analyze wheel` always prints: JSON carries it as "note", CSV on stderr.
extern const char* const wheelNote;

// The answer of `analyze wheel` as JSON: pool, guarantee ({"t", "m"} or null), tickets,
// combinations (of the guarantee's M; null without a guarantee), proven, lowerBound ({"size",
// "source"} or null), bestKnown (null: the companion ships no table of records),
// conditionChance (how often a draw puts M of its numbers in the pool, or null), hitChance (five
// chances, for T = 1..5, that some ticket holds T or more drawn numbers), also ({"t", "m", "share"}
// for every guarantee), note; with the report's holes, "holes" lists every guarantee missed with
// its first uncovered combinations; with its history, "history" holds draws, bestMatches and
// blindMean.
QJsonObject WheelJson(const WheelReport& report);
