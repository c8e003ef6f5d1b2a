#pragma once

#include <QJsonArray>
#include <QJsonValue>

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
