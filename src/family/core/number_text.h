// Numbers to text and back as the family's run time does it. Formatting rounds half away
// from zero on the number's shortest decimal form, so that 1.005 rounds to 1.01 as the user
// reads it, not to 1.00 as its binary value would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hlv {

// A finite number's shortest round-trip decimal form: its significant digits without sign or
// point, and the power of ten of the first digit (2.415 is "2415", 0; -0.05 is "5", -2).
struct shortest_decimal {
  std::string digits;
  int exponent = 0;
  bool negative = false;
};
shortest_decimal shortest_digits(double v);

// "-12.50" for (-12.5, 2); no blanks, no thousands separators. decimals < 0 counts as 0.
std::string fixed_text(double v, int decimals);

// The number rounded half away from zero to `decimals` places (negative: tens, hundreds...).
double round_half_away(double v, int decimals);

// The run time's number-to-text conversion: right-aligned in exactly `width` characters with
// `decimals` places; when that does not fit, fewer decimals; when the whole part does not fit,
// `width` asterisks.
std::string str(double v, int width, int decimals = 0);

// The run time's reading of the number at the start of a text (VAL): leading blanks are
// skipped, then an optional sign, digits and one decimal point with the digits after it are
// read up to the first character that cannot continue the number, and a text without a
// digit gives 0. " 75" is 75, "-1" is -1, ".5" is 0.5, "12 34" is 12, "1e5" is 1, "TAK" is 0;
// a tab is no blank, so "\t5" is 0. The digits read give the nearest double (0.3 is 0.3); a
// number beyond the doubles gives the largest one of its sign, so that a damaged file is
// read without overflow.
double val(std::string_view text);

// The whole part of val(), exact for every 64-bit number: "12.9" is 12, "-0.5" is 0. A
// number too large for 64 bits gives the nearest 64-bit value.
std::int64_t val_whole(std::string_view text);

}  // namespace hlv
