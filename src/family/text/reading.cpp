#include "family/text/reading.h"

#include <array>
#include <cstring>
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
    if (n > (limit - digit) / 10) {
      n = limit;
      break;
    }
    n = n * 10 + digit;
  }
  return negative ? -n : n;
}

double leading_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
      v += (text[i] - '0') * scale;
  }
  return negative ? -v : v;
}

namespace {

std::size_t find_byte(std::string_view text, std::size_t from, char c) {
  if (from >= text.size()) return text.size();
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
}

}  // namespace

std::size_t line_ends::next(std::size_t from) {
  if (!cr_known_ || (cr_ < from && cr_ < text_.size())) {
    cr_ = find_byte(text_, from, '\r');
    cr_known_ = true;
  }
  if (!lf_known_ || (lf_ < from && lf_ < text_.size())) {
    lf_ = find_byte(text_, from, '\n');
    lf_known_ = true;
  }
  return cr_ < lf_ ? cr_ : lf_;
}

}  // namespace hlv
