#pragma once

#include "draw_calendar.h"
#include "draw_history.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

// The values of numbers 1 to 35, in order, from an array indexed by number (index 0 unused).
template <typename Value> QJsonArray PerNumber(const std::array<Value, 36>& values)
{
    QJsonArray array;
    for (int number = 1; number <= 35; ++number)
        array.append(values[number]);
    return array;
}

// The values of a short array in order, for example the five numbers of a draw.
template <typename Value, std::size_t size>
QJsonArray InOrder(const std::array<Value, size>& values)
{
    QJsonArray array;
    for (const Value& value : values)
        array.append(value);
    return array;
}

// The value, or null where it does not exist.
inline QJsonValue OrNull(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The draw with archive index `index` of `history` as a script means it: {"draw": the game's
// draw number, "date": "YYYY-MM-DD"}, to which a caller adds its own fields.
inline QJsonObject DrawAndDate(const DrawHistory& history, int index)
{
    return { { "draw", history.DrawNumber(index) },
        { "date", QString::fromStdString(IsoDrawDate(history.ScheduleIndex(index))) } };
}

// Puts `<name>Number` and `<name>Date` beside the 0-based index field `name`, as a script means
// the draw: the game's number of the draw with archive index `index` of `history`, like the
// history file's `draw` column, and its date as YYYY-MM-DD by the draw schedule. Both are null
// without an index.
inline void InsertDrawNumberAndDate(
    QJsonObject& object, const DrawHistory& history, const QString& name, std::optional<int> index)
{
    object.insert(name + QStringLiteral("Number"),
        index ? QJsonValue(history.DrawNumber(*index)) : QJsonValue());
    object.insert(name + QStringLiteral("Date"),
        index ? QJsonValue(QString::fromStdString(IsoDrawDate(history.ScheduleIndex(*index))))
              : QJsonValue());
}
