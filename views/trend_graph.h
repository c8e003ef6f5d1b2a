#pragma once

#include "selection.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Canvas;
class DrawHistory;

// The level of the trend line in tenths of a pixel. It moves by whole tenths (+1.1 for a miss,
// -6.6 for a hit), so whole numbers keep it exact: seven draws with one hit bring it back to
// 220 exactly, where binary fractions would fall a hair short and lift the point a pixel.
inline constexpr int trendStartLevel = 2200;
inline constexpr int trendMissStep = 11;
inline constexpr int trendHitStep = -66;
inline constexpr int maxTrendDraws = 600;

struct TrendGraphResult {
    std::int16_t testedNumber = 1;
    std::int16_t selectedDraw = 0; // the first draw shown
    std::int16_t endDraw = 0; // the last draw shown
    std::string countText; // "600  Draws", "1 Draw", "371  Draws"
    std::string selectedDateText; // the date of the first draw shown
    std::string endDateText; // the date of the last, "Wednesday  February 26, 1997"
    // The line's points in drawing order: (7, 220) first, then one per shown draw at
    // x = 8, 9, ... and y the level after that draw, cut toward zero to a whole pixel.
    std::vector<std::pair<std::int16_t, std::int16_t>> points;
    // After the last shown draw, in tenths of a pixel: 220 + 1.1 per miss - 6.6 per hit.
    int trendLevel = trendStartLevel;
};

// The end date text of the trend graph: the weekday name, two blanks, the month name, one
// blank, the day in two characters, ", " and the year.
std::string EndDateText(int index);

// The trend of `testedNumber` over up to 600 archive draws from `selectedDraw`
// (0..totalDraws - 1) on. Pure.
TrendGraphResult AnalyzeTrendGraph(const DrawHistory& history, int selectedDraw, int testedNumber);

// The graph of `result`, in drawing order.
void PaintTrendGraph(Canvas& canvas, const TrendGraphResult& result);

// What the window of the trend graph shows for the selections: what its paint, its JSON and its CSV
// read. Pure.
inline TrendGraphResult AnalyzeTrendGraphFor(
    const Selections& selections, const DrawHistory& history)
{
    return AnalyzeTrendGraph(history, selections.selectedDraw, selections.testedNumber);
}
