#include "draw.h"

#include <algorithm>

bool IsValidDraw(const Draw& draw)
{
    for (int place = 0; place < numbersPerDraw; ++place) {
        const int number = draw.numbers[place];
        if (number < lowestNumber || number > highestNumber)
            return false;
        if (place > 0 && number <= draw.numbers[place - 1])
            return false;
    }
    return true;
}

Draw SortedDraw(Draw draw)
{
    std::sort(draw.numbers.begin(), draw.numbers.end());
    return draw;
}
