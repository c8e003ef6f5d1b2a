#pragma once

#include <array>
#include <cstdint>

class Canvas;
class DrawHistory;

// The 'OVERDUE' rating of every number: 0 for the number drawn most in the recent blocks (later
// blocks weigh more), rising for the others in proportion to how far they fall short of it.
struct OverdueResult {
    // [n] for number n; [0] unused.
    std::array<double, 36> weightedFrequency {}; // 0 .. 10 + 65/7
    std::array<double, 36> overdueScore {}; // highest weighted frequency minus this one's
    std::array<std::int16_t, 36> barHeight {}; // pixels, a multiple of 4, 0..328
    // Pixels per unit of score: trunc(331 / range), at least 1. Kept wider than 16 bits because
    // a range just above zero would make it larger than a 16-bit count holds.
    std::int32_t overdueScale = 1;
};

// Weighted frequencies of RecentDraws records 1..208 in five blocks (1..104, 105..156, 157..182,
// 183..195, 196..208), each block's count divided by halfSpan (104, 52, 26, 13, 7) and weighted
// 1 to 5, then rated by RateOverdue. Pure; record 209 is never read.
OverdueResult AnalyzeOverdue(const DrawHistory& history);

// Scores, scale and bar heights for the given weighted frequencies ([1..35]). When all 35 are
// equal (which valid draws never give) every score is 0 and every bar a stub, with the scale
// that one unit would fill the chart at: 331.
OverdueResult RateOverdue(const std::array<double, 36>& weightedFrequency);

// The 'OVERDUE' chart of `result`, in drawing order.
void PaintOverdue(Canvas& canvas, const OverdueResult& result);
