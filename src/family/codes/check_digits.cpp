#include "family/codes/check_digits.h"

#include <algorithm>
#include <cmath>

namespace hlv {
namespace {

__extension__ using uint128 = unsigned __int128;

int digit_value(char c) {
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The check digit of EAN data of 7 or 12 characters. Counting from the left, the weight 3
// falls on the even positions for EAN-13 and on the odd ones for EAN-8: in both cases on the
// position next to the check digit and every second one before it.
int ean_check(std::string_view data) {
  int odd = 0, even = 0;
  for (std::size_t i = 0; i < data.size(); ++i) (i % 2 == 0 ? odd : even) += digit_value(data[i]);
  int weighted = data.size() == 12 ? odd + 3 * even : 3 * odd + even;
  return (10 - weighted % 10) % 10;
}

}  // namespace

std::string k_sum(std::string_view code) {
  if (code.size() != 7 && code.size() != 12) return "!";
  return std::string(1, static_cast<char>('0' + ean_check(code)));
}

bool check_ean(std::string_view code) {
  if (code.size() != 8 && code.size() != 13) return false;
  return ean_check(code.substr(0, code.size() - 1)) == digit_value(code.back());
}

std::string trans_9(std::string_view text) {
  std::string out;
  for (auto it = text.rbegin(); it != text.rend() && out.size() < 9; ++it)
    if (*it >= '0' && *it <= '9') out += *it;
  return out;
}

std::int64_t numxor(std::int64_t a, std::int64_t b) {
  return a ^ b;
}

std::string btoh(std::int64_t n) {
  if (n < 0 || n > 255) return "  ";
  static constexpr char hex[] = "0123456789ABCDEF";
  return {hex[n >> 4], hex[n & 15]};
}

double CharToBin(std::string_view bytes) {
  // Rounding at every step of a byte-by-byte sum can land one step off the nearest double.
  // Instead the sixteen highest bytes from the first non-zero one are taken exactly, any
  // non-zero byte below them is kept as a sticky lowest bit (they hold more than 64 bits, so
  // that bit lies far below a double's 53), and the one conversion rounds to nearest.
  std::size_t top = bytes.size();
  while (top > 0 && bytes[top - 1] == '\0') --top;
  const std::size_t taken = std::min<std::size_t>(top, 16);
  const std::size_t below = top - taken;
  uint128 high = 0;
  for (std::size_t i = top; i > below; --i)
    high = high << 8 | static_cast<unsigned char>(bytes[i - 1]);
  if (bytes.substr(0, below).find_first_not_of('\0') != std::string_view::npos) high |= 1;
  return std::ldexp(static_cast<double>(high), static_cast<int>(8 * below));
}

}  // namespace hlv
