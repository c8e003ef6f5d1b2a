#pragma once

#include "selection.h"
#include "random_numbers.h"

class DrawHistory;

#include <array>
#include <cstdint>
#include <string_view>

class Canvas;

// The block digits of the random view, 3 cells wide and 7 tall, top row first; '#' is a lit
// cell.
inline constexpr std::array<std::array<std::string_view, 7>, 10> digitFont { {
    { "###", "#.#", "#.#", "#.#", "#.#", "#.#", "###" },
    { ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#." },
    { "###", "#.#", "..#", ".#.", "#..", "#..", "###" },
    { "###", "#.#", "..#", ".##", "..#", "#.#", "###" },
    { "#..", "#.#", "#.#", "###", "..#", "..#", "..#" },
    { "###", "#..", "#..", "###", "..#", "#.#", "###" },
    { "###", "#.#", "#..", "#..", "###", "#.#", "###" },
    { "###", "..#", "..#", ".#.", ".#.", "#..", "#.." },
    { "###", "#.#", "###", ".#.", "###", "#.#", "###" },
    { "###", "#.#", "###", "..#", "..#", "#.#", "###" },
} };

struct RandomResult {
    RandomSet randomNumbers {}; // ascending: box i shows randomNumbers[i]
    std::array<std::uint8_t, 5> tens {}; // 0 for a one-digit number, which shows no tens digit
    std::array<std::uint8_t, 5> units {};
};

// The set as the view shows it: put in ascending order, each number split into its digits.
// The window stores the ordered set back, so the set is ascending after its first paint. Pure.
RandomResult AnalyzeRandom(const RandomSet& randomNumbers);

// The five boxes with their block digits, in a zigzag from left to right: boxes 0, 2 and 4 in
// the upper row, 1 and 3 in the lower.
void PaintRandom(Canvas& canvas, const RandomResult& result);

// What the random generator's window shows for the selections. Pure.
inline RandomResult AnalyzeRandomFor(const Selections& selections, const DrawHistory&)
{
    return AnalyzeRandom(selections.randomNumbers);
}
