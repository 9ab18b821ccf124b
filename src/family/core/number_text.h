// Decimal formatting of numbers as the family's run time does it: rounding half away from
// zero on the number's shortest decimal form, so that 1.005 rounds to 1.01 as the user reads
// it, not to 1.00 as its binary value would.
#pragma once

#include <string>

namespace hlv {

// "-12.50" for (-12.5, 2); no blanks, no thousands separators. decimals < 0 counts as 0.
std::string fixed_text(double v, int decimals);

// The number rounded half away from zero to `decimals` places (negative: tens, hundreds...).
double round_half_away(double v, int decimals);

// The run time's number-to-text conversion: right-aligned in exactly `width` characters with
// `decimals` places; when that does not fit, fewer decimals; when the whole part does not fit,
// `width` asterisks.
std::string str(double v, int width, int decimals = 0);

}  // namespace hlv
