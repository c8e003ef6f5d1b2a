#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct WheelAnswer;
struct WheelHistory;

// The line `analyze wheel` always prints: JSON carries it as "note", CSV on stderr.
extern const char* const wheelNote;

// The answer of `analyze wheel` as JSON: pool, guarantee ({"t", "m"} or null), tickets,
// combinations (of the guarantee's M; null without a guarantee), proven, lowerBound (or null),
// also ({"t", "m", "share"} for every guarantee), note; with `holes`, "holes" lists every
// guarantee missed with its first uncovered combinations; with a history, "history" holds draws,
// bestMatches and blindMean.
QJsonObject WheelJson(
    const WheelAnswer& answer, bool holes, const std::optional<WheelHistory>& history);

// The tickets as a table: a header row number1..number5, then a ticket a row, LF line ends.
QString WheelCsv(const WheelAnswer& answer);
