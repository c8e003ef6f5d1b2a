/*
 * Seeds a Mersenne Twister from a clock reading and draws sets of distinct numbers from it by
 * rejection.
 */
#include "random_numbers.h"

#include <algorithm>
#include <chrono>

std::mt19937 GeneratorSeededFromTimeOfDay()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return GeneratorSeededFrom(std::chrono::duration_cast<std::chrono::microseconds>(now));
}

std::mt19937 GeneratorSeededFrom(std::chrono::microseconds timeOfDay)
{
    const auto micros = timeOfDay.count();
    // The count is wider than a seed word, so both halves go in; the low one alone would repeat
    // about every 72 minutes.
    std::seed_seq seed { static_cast<std::uint32_t>(micros),
        static_cast<std::uint32_t>(micros >> 32) };
    return std::mt19937(seed);
}

RandomSet DrawRandomSet(std::mt19937& generator)
{
    std::uniform_int_distribution<int> number(1, 35);
    RandomSet set {};
    for (std::size_t place = 0; place < set.size(); ++place) {
        int candidate = 0;
        // Only places before this one are searched, as later ones still hold zeros.
        do {
            candidate = number(generator);
        } while (std::find(set.begin(), set.begin() + place, candidate) != set.begin() + place);
        set[place] = static_cast<std::uint8_t>(candidate);
    }
    return set;
}
