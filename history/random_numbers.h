#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <random>

// Five distinct numbers 1..35.
using RandomSet = std::array<std::uint8_t, 5>;

// A generator reseeded from the time of day, read to the microsecond, so that two sets asked
// for in quick succession rarely start from the same seed.
std::mt19937 GeneratorSeededFromTimeOfDay();

// The generator GeneratorSeededFromTimeOfDay makes when std::chrono::system_clock reads
// `timeOfDay` since its epoch: the same reading always gives the same generator and set.
std::mt19937 GeneratorSeededFrom(std::chrono::microseconds timeOfDay);

// Draws a uniform number 1..35 for each of the five places in turn, drawing again while it
// repeats a number already placed. The numbers stay in the order drawn.
RandomSet DrawRandomSet(std::mt19937& generator);
