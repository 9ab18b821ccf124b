// The family's reversible scrambling of a text into groups of four decimal digits.
#pragma once

#include <string>
#include <string_view>

namespace hlv {

// The base both directions share. Position i of a character with code c becomes the group
// base - i - c, so with 9999 every group stays within 0..9999 for any byte at any position up
// to scramble_max_length.
inline constexpr int scramble_base = 9999;
inline constexpr int scramble_max_length = scramble_base - 255;

// Each of the first n positions of `text` as four zero-filled digits (a position past the end
// of the text scrambles code 0): a text of 4 * n digits. Empty when n is below 1 or above
// scramble_max_length, where a group would no longer fit four digits.
std::string szyfr_c(std::string_view text, int n);

// The n characters back from the first 4 * n digits. Empty when that is no scrambled text: too
// few digits, a group that is not four digits, or a group that gives no byte at its position.
std::string deszyfr_c(std::string_view digits, int n);

}  // namespace hlv
