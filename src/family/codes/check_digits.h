// Check digits, checksums, barcodes and the small byte routines of the family.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hlv {

// The EAN check digit of 7 (EAN-8) or 12 (EAN-13) characters as one character, or "!" for any
// other length. A character that is not a digit counts as 0, so seven blanks give "0".
std::string k_sum(std::string_view code);

// Whether the last of 8 or 13 characters is the check digit of the others; false for any
// other length. A last character that is not a digit counts as 0.
bool check_ean(std::string_view code);

// The last nine digits of `text` in reverse order (fewer when it has fewer); applied twice,
// the last nine digits in text order.
std::string trans_9(std::string_view text);

// Bitwise exclusive or.
std::int64_t numxor(std::int64_t a, std::int64_t b);

// 0..255 as two upper-case hexadecimal digits, high nibble first; anything else as two blanks.
std::string btoh(std::int64_t n);

// The bytes read as an unsigned little-endian number. Exact up to 2^53 (almost seven bytes);
// longer strings give the nearest number a double holds, as the family's numbers do.
double CharToBin(std::string_view bytes);

}  // namespace hlv
