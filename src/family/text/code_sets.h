// The eighteen Polish letters in the family's code sets: "W" Windows-1250, "L" code page 852,
// "M" Mazovia, and plain letters as a target.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace hlv {

// One column of the letter table: the codes of ę Ę ó Ó ą Ą ś Ś ł Ł ż Ż ź Ź ć Ć ń Ń, in that
// order.
using letter_column = std::array<unsigned char, 18>;

extern const letter_column s_npl;  // plain letters (ż and ź both z)
extern const letter_column s_win;  // "W"
extern const letter_column s_lat;  // "L"
extern const letter_column s_maz;  // "M"

// Converts the Polish letters of `text` from the code set `source` to `target`; every other
// character stays. A text of white space only gives an empty text. The source "W" and "M"
// choose their columns and anything else code page 852; the target "W", "L", "M" choose theirs
// and anything else plain letters.
std::string cnv_pl(std::string_view text, std::string_view source, std::string_view target);

}  // namespace hlv
