#include "fairness.h"

#include "draw_history.h"
#include "frequency.h"
#include "frequency_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

FairnessSpan TestSpan(int draws, const std::array<std::int16_t, 36>& counts)
{
    FairnessSpan span;
    span.draws = draws;
    // (count - D/7)^2 / (D/7) = (7 count - D)^2 / (7D): the sum is taken in whole numbers.
    std::int64_t squares = 0;
    for (int number = 1; number <= 35; ++number) {
        const std::int64_t deviation = 7 * std::int64_t { counts[number] } - draws;
        squares += deviation * deviation;
    }
    span.chiSquare = 34.0 * static_cast<double>(squares) / (30.0 * 7.0 * draws);
    span.pValue = ChiSquareUpperTail(span.chiSquare, span.degreesOfFreedom);
    return span;
}

} // namespace

double ChiSquareUpperTail(double x, int degreesOfFreedom)
{
    if (x <= 0)
        return 1;
    const double half = x / 2;
    const double logHalf = std::log(half);
    double tail = 0;
    for (int i = 0; i < degreesOfFreedom / 2; ++i)
        tail += std::exp(i * logHalf - std::lgamma(i + 1.0) - half);
    return std::min(tail, 1.0);
}

FairnessResult AnalyzeFairness(const DrawHistory& history)
{
    FairnessResult result;
    for (int span = 1; span <= 5; ++span)
        result.spans[span - 1]
            = TestSpan(spanTable[span].spanLength, AnalyzeFrequency(history, span).drawCounts);
    result.spans[5] = TestSpan(
        history.totalDraws(), AnalyzeFrequencyChart(history, history.totalDraws() - 1).drawCounts);
    return result;
}
