#pragma once

#include <array>

class DrawHistory;

// The chi-square test of one span: whether its 35 numbers were drawn equally often.
struct FairnessSpan {
    int draws = 0; // D, the draws of the span
    // (34/30) x the sum over the 35 numbers of (count - E)^2 / E, with E = 5D/35. The factor
    // corrects the usual statistic for drawing five without replacement.
    double chiSquare = 0;
    int degreesOfFreedom = 34;
    double pValue = 1; // the chance of a chiSquare this large or larger in a fair game
};

struct FairnessResult {
    // The last 208, 104, 52, 26 and 13 draws, then all draws.
    std::array<FairnessSpan, 6> spans {};
};

// The upper tail of the chi-square distribution with an even number of degrees of freedom 2m at
// x >= 0, in closed form: e^(-x/2) x the sum over i < m of (x/2)^i / i!. Summed in logarithms, so
// that a large x gives a tiny tail rather than 0 / 0.
double ChiSquareUpperTail(double x, int degreesOfFreedom);

// The chi-square test of every span. Pure.
FairnessResult AnalyzeFairness(const DrawHistory& history);
