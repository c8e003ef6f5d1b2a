#pragma once

#include <string>

// The decimal digits of `value`, with a leading minus sign when negative, right-aligned by
// blanks in a field of `width` characters. A number as long as the field or longer is not cut:
// FormatNumber(7, 2) is " 7", FormatNumber(208, 2) is "208", FormatNumber(5, 0) is "5".
std::string FormatNumber(int value, int width);
