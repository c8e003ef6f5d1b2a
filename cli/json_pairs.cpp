#include "json_pairs.h"

#include "pairs.h"
#include "span_name.h"

#include <QJsonArray>

QJsonObject PairsJson(const PairsResult& result)
{
    QJsonArray combinations;
    for (const PairsCombination& combination : result.combinations) {
        QJsonArray numbers;
        for (int place = 0; place < result.size; ++place)
            numbers.append(combination.numbers[static_cast<std::size_t>(place)]);
        combinations.append(QJsonObject {
            { "numbers", numbers },
            { "count", combination.count },
            { "expected", combination.expected },
            { "pValue", combination.pValue },
            { "pValueAll", combination.pValueAll },
        });
    }
    return {
        { "span", SpanName(result.drawsToTest) },
        { "draws", result.draws },
        { "size", result.size },
        { "combinations", combinations },
    };
}
