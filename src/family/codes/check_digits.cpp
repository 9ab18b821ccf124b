#include "family/codes/check_digits.h"

namespace hlv {
namespace {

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
  // From the most significant byte down: each step multiplies by 256 exactly and rounds at
  // most once, in the addition.
  double n = 0;
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it)
    n = n * 256 + static_cast<unsigned char>(*it);
  return n;
}

}  // namespace hlv
