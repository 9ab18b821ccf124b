#include "family/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace hlv {

namespace {

// |v| scaled by 10^decimals and rounded half away from zero, as a decimal digit string
// without leading zeros ("0" for zero).
std::string scaled_digits(double v, int decimals) {
  const shortest_decimal d = shortest_digits(v);
  const std::string& digits = d.digits;
  int keep = d.exponent + 1 + decimals;  // digits of `digits` that stay before the rounding point
  std::string out;
  bool round_up = false;
  if (keep >= 0) {
    for (int i = 0; i < keep; ++i)
      out += i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    round_up =
        keep < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(keep)] >= '5';
  }
  if (round_up) {
    int i = static_cast<int>(out.size()) - 1;
    for (; i >= 0; --i) {
      auto& c = out[static_cast<std::size_t>(i)];
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    if (i < 0) out.insert(out.begin(), '1');
  }
  auto nz = out.find_first_not_of('0');
  return nz == std::string::npos ? "0" : out.substr(nz);
}

}  // namespace

shortest_decimal shortest_digits(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  const auto e = s.find('e');
  shortest_decimal out;
  out.negative = s.front() == '-';
  for (char c : s.substr(0, e))
    if (c >= '0' && c <= '9') out.digits += c;
  out.exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  return out;
}

std::string fixed_text(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  std::string d = scaled_digits(v, decimals);
  bool negative = v < 0 && d != "0";
  auto dec = static_cast<std::size_t>(decimals);
  if (d.size() < dec + 1) d.insert(0, dec + 1 - d.size(), '0');
  std::string out = negative ? "-" : "";
  out += d.substr(0, d.size() - dec);
  if (dec > 0) out += "." + d.substr(d.size() - dec);
  return out;
}

double round_half_away(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  if (decimals >= 0) return std::strtod(fixed_text(v, decimals).c_str(), nullptr);
  double p = std::pow(10.0, -decimals);
  return std::strtod(fixed_text(v / p, 0).c_str(), nullptr) * p;
}

std::string str(double v, int width, int decimals) {
  if (width <= 0) return {};
  auto w = static_cast<std::size_t>(width);
  for (int d = decimals < 0 ? 0 : decimals; d >= 0; --d) {
    std::string t = fixed_text(v, d);
    if (t.size() <= w) return std::string(w - t.size(), ' ') + t;
  }
  return std::string(w, '*');
}

namespace {

// Where the number at the start of a text stands: the sign before `first`, the whole part
// from `first` to `point`, a decimal point and its digits up to `last`.
struct number_span {
  bool negative = false;
  bool any_digit = false;
  std::size_t first = 0, point = 0, last = 0;
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

number_span find_number(std::string_view s) {
  number_span n;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) n.negative = s[i++] == '-';
  n.first = i;
  while (i < s.size() && is_digit(s[i])) ++i, n.any_digit = true;
  n.point = i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, n.any_digit = true;
  }
  n.last = i;
  return n;
}

}  // namespace

double val(std::string_view text) {
  number_span n = find_number(text);
  if (!n.any_digit) return 0;
  // from_chars, unlike strtod, reads a decimal point whatever locale the program runs in.
  double v = 0;
  auto r =
      std::from_chars(text.data() + n.first, text.data() + n.last, v, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to tell from zero reads as zero, too large as the largest double.
    bool tiny =
        text.substr(n.first, n.point - n.first).find_first_not_of('0') == std::string_view::npos;
    v = tiny ? 0.0 : std::numeric_limits<double>::max();
  }
  return n.negative ? -v : v;
}

std::int64_t val_whole(std::string_view text) {
  number_span n = find_number(text);
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
  std::int64_t v = 0;
  for (std::size_t i = n.first; i < n.point; ++i) {
    int digit = text[i] - '0';
    if (v > (limit - digit) / 10) {
      v = limit;
      break;
    }
    v = v * 10 + digit;
  }
  return n.negative ? -v : v;
}

}  // namespace hlv
