#pragma once

#include <QJsonObject>

struct PairsResult;

// `analyze pairs`: {"span" (the name --span takes: "208" .. "13", "all"), "draws", "size",
// "combinations": [{"numbers", "count", "expected", "pValue", "pValueAll"}, ..]}, the
// combinations in the result's order, each with its two or three numbers.
QJsonObject PairsJson(const PairsResult& result);
