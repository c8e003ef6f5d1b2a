#include "random_view.h"

#include <algorithm>

RandomResult AnalyzeRandom(const RandomSet& randomNumbers)
{
    RandomResult result;
    result.randomNumbers = randomNumbers;
    std::ranges::sort(result.randomNumbers);
    for (std::size_t box = 0; box < result.randomNumbers.size(); ++box) {
        result.tens[box] = static_cast<std::uint8_t>(result.randomNumbers[box] / 10);
        result.units[box] = static_cast<std::uint8_t>(result.randomNumbers[box] % 10);
    }
    return result;
}
