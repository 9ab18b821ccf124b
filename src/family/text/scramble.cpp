/*
 * Writes each byte as a four-digit group, scramble_base less position and byte value, and reads it
 * back by the same subtraction. Positions count from 1 in both directions.
 */
#include "family/text/scramble.h"

#include "family/core/helpers.h"

namespace hlv {

std::string szyfr_c(std::string_view text, int n) {
  if (n < 1 || n > scramble_max_length) return {};
  std::string out;
  out.reserve(4 * static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    std::size_t at = static_cast<std::size_t>(i) - 1;
    // A text shorter than n is filled with zero bytes, which deszyfr_c gives back as characters.
    int code = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    out += strzero(scramble_base - i - code, 4);
  }
  return out;
}

std::string deszyfr_c(std::string_view digits, int n) {
  // Dividing the size avoids overflow in 4 * n; digits past the n groups are ignored.
  if (n < 1 || static_cast<std::size_t>(n) > digits.size() / 4) return {};
  std::string out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    int group = 0;
    for (char c : digits.substr(4 * (static_cast<std::size_t>(i) - 1), 4)) {
      if (c < '0' || c > '9') return {};
      group = group * 10 + (c - '0');
    }
    int code = scramble_base - group - i;
    if (code < 0 || code > 255) return {};
    out += static_cast<char>(code);
  }
  return out;
}

}  // namespace hlv
