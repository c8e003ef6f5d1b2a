#pragma once

// Money on a line of a results file, which the row reader blanks out before it splits the line.

#include <string>
#include <string_view>

namespace rows {

// Blanks out money (a currency sign with the amount beside it, or an amount with thousands and
// decimals, as in a jackpot of 1.234.567,00 €), which is never a date nor a number of a draw. A
// sign beside no amount is left as it is, and reads as the stray text it is. Quotes and field
// delimiters outside the amounts are kept, so that fields are counted as before. Returns false,
// and leaves `line` alone, when there is none. One pass over the line.
bool BlankMoney(std::string_view line, std::string& blanked);

} // namespace rows
