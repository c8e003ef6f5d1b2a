#include "scale.h"

#include <algorithm>
#include <cmath>

std::int16_t BarScale(int height, int range)
{
    if (range <= 0)
        return static_cast<std::int16_t>(height);
    return static_cast<std::int16_t>(
        std::max<int>(1, TruncatePixel(static_cast<double>(height) / range)));
}

std::int16_t TruncatePixel(double value)
{
    return static_cast<std::int16_t>(std::trunc(value));
}
