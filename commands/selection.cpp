#include "selection.h"

std::int16_t NextTestedNumber(std::int16_t testedNumber)
{
    return testedNumber >= 35 ? 1 : static_cast<std::int16_t>(testedNumber + 1);
}

std::int16_t PreviousTestedNumber(std::int16_t testedNumber)
{
    return testedNumber <= 1 ? 35 : static_cast<std::int16_t>(testedNumber - 1);
}

bool IsEntryValid(const EntryNumbers& numbers)
{
    for (const std::uint8_t value : numbers) {
        if (value == 0)
            return false;
    }
    return true;
}
