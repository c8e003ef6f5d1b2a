#include "pairs.h"

#include "draw_history.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// ln(n!) - ln(sqrt(2 pi n) (n/e)^n), the error of Stirling's formula, for n >= 1. Its series is
// exact to the double from 16 on; below, lgamma loses nothing worth speaking of.
double StirlingError(double n)
{
    if (n <= 15)
        return std::lgamma(n + 1) - (n + 0.5) * std::log(n) + n
            - 0.5 * std::log(2 * std::numbers::pi);
    constexpr double s0 = 1.0 / 12, s1 = 1.0 / 360, s2 = 1.0 / 1260, s3 = 1.0 / 1680,
                     s4 = 1.0 / 1188;
    const double nn = n * n;
    if (n > 500)
        return (s0 - s1 / nn) / n;
    if (n > 80)
        return (s0 - (s1 - s2 / nn) / nn) / n;
    if (n > 35)
        return (s0 - (s1 - (s2 - s3 / nn) / nn) / nn) / n;
    return (s0 - (s1 - (s2 - (s3 - s4 / nn) / nn) / nn) / nn) / n;
}

// x ln(x / m) + m - x, the deviance of x from the mean m, without the cancellation of its
// three terms when x is near m (there it is summed as a series in (x - m) / (x + m)).
double Deviance(double x, double m)
{
    if (std::abs(x - m) >= 0.1 * (x + m))
        return x * std::log(x / m) + m - x;
    const double v = (x - m) / (x + m);
    double sum = (x - m) * v;
    double power = 2 * x * v;
    for (int j = 1; j < 1000; ++j) {
        power *= v * v;
        const double next = sum + power / (2 * j + 1);
        if (next == sum)
            break;
        sum = next;
    }
    return sum;
}

// P(X = x) for X binomial with n trials and the chance p (q = 1 - p), 0 <= x <= n.
double BinomialTerm(int x, int n, double p, double q)
{
    if (x == 0)
        return std::exp(n * std::log1p(-p));
    if (x == n)
        return std::exp(n * std::log(p));
    const double rest = n - x;
    const double exponent = StirlingError(n) - StirlingError(x) - StirlingError(rest)
        - Deviance(x, n * p) - Deviance(rest, n * q);
    return std::exp(exponent) * std::sqrt(n / (2 * std::numbers::pi * x * rest));
}

// Far enough down that what is left of a falling sum changes no digit of it.
constexpr double negligible = 1e-17;

} // namespace

double BinomialUpperTail(int count, int trials, double chance)
{
    if (count <= 0)
        return 1;
    if (count > trials)
        return 0;
    const double q = 1 - chance;
    const double odds = chance / q;
    if (count > trials * chance) {
        // Above the mean the terms fall from the first on, so the tail is theirs added up.
        double sum = 0;
        double term = BinomialTerm(count, trials, chance, q);
        for (int x = count; x <= trials && term > sum * negligible; ++x) {
            sum += term;
            term *= (trials - x) / (x + 1.0) * odds;
        }
        return std::min(sum, 1.0);
    }
    // At or below the mean the tail is about a half or more: 1 less the terms below `count`,
    // which fall from count - 1 down.
    double sum = 0;
    double term = BinomialTerm(count - 1, trials, chance, q);
    for (int x = count - 1; x >= 0 && term > sum * negligible; --x) {
        sum += term;
        term *= x / (trials - x + 1.0) / odds;
    }
    return std::clamp(1 - sum, 0.0, 1.0);
}

PairsResult AnalyzePairs(const DrawHistory& history, int drawsToTest, int size)
{
    PairsResult result;
    result.drawsToTest = drawsToTest;
    result.size = size;
    const std::vector<Draw>& archive = history.Archive();
    const int spanLength = spanTable[drawsToTest].spanLength;
    result.draws = spanLength > 0 ? spanLength : static_cast<int>(archive.size());

    // One pass over the span's draws, each adding one to its 10 pairs or 10 triplets, counted in
    // a table indexed by the numbers (36 x 36, or 36 x 36 x 36; index 0 unused).
    const bool triplets = size == 3;
    std::vector<int> counts(triplets ? 36 * 36 * 36 : 36 * 36);
    for (auto draw = archive.end() - result.draws; draw != archive.end(); ++draw) {
        const auto& n = draw->numbers;
        for (int i = 0; i < 5; ++i) {
            for (int j = i + 1; j < 5; ++j) {
                if (!triplets) {
                    ++counts[36 * n[i] + n[j]];
                    continue;
                }
                for (int k = j + 1; k < 5; ++k)
                    ++counts[(36 * n[i] + n[j]) * 36 + n[k]];
            }
        }
    }

    const double chance = triplets ? tripletChance : pairChance;
    const int looked = triplets ? tripletCount : pairCount;
    const double expected = result.draws * chance;
    // Many combinations share a count: each count's tail is worked out once.
    std::vector<double> tails(static_cast<std::size_t>(result.draws) + 1, -1);
    const auto add = [&](int a, int b, int c, int count) {
        double& tail = tails[static_cast<std::size_t>(count)];
        if (tail < 0)
            tail = BinomialUpperTail(count, result.draws, chance);
        result.combinations.push_back(
            { { static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                  static_cast<std::uint8_t>(c) },
                count, expected, tail, std::min(1.0, looked * tail) });
    };
    result.combinations.reserve(static_cast<std::size_t>(looked));
    for (int a = 1; a <= 35; ++a) {
        for (int b = a + 1; b <= 35; ++b) {
            if (!triplets) {
                add(a, b, 0, counts[36 * a + b]);
                continue;
            }
            for (int c = b + 1; c <= 35; ++c)
                add(a, b, c, counts[(36 * a + b) * 36 + c]);
        }
    }
    // Made in the order of their numbers, so a stable sort keeps that order within a count.
    std::stable_sort(result.combinations.begin(), result.combinations.end(),
        [](const PairsCombination& x, const PairsCombination& y) { return x.count > y.count; });
    return result;
}
