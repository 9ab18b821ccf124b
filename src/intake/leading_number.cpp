/*
 * Reads a whole number from the start of a text, stopping at the largest 64-bit value instead of
 * overflowing.
 */
#include "intake/leading_number.h"

#include <limits>

namespace hlv {

std::int64_t leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
  std::int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    // Tested before multiplying: n * 10 + digit fits exactly when n is at most (limit - digit) /
    // 10.
    if (n > (limit - digit) / 10) {
      n = limit;
      break;
    }
    n = n * 10 + digit;
  }
  return negative ? -n : n;
}

}  // namespace hlv
