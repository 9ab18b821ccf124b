/*
 * Builds date, time and array values and converts them to and from fixed-width text. Bad input to
 * the date and time constructors collapses into the empty value, so the parsers check only layout
 * and digits and leave calendar and clock ranges to them. Array access is the exception: a bad
 * index throws.
 */
#include "family/core/value.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace hlv {

date::date(int year, unsigned month, unsigned day)
    : date(std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month},
                                       std::chrono::day{day}}) {}

// An impossible day such as 2008.02.30 leaves ymd_ unset, which is the empty date.
date::date(std::chrono::year_month_day ymd) {
  if (ymd.ok()) ymd_ = ymd;
}

date date::from_days(std::chrono::sys_days days) {
  return date{std::chrono::year_month_day{days}};
}

std::strong_ordering operator<=>(const date& a, const date& b) {
  // With only `a` empty this compares false with true, which is less; two empty dates are equal.
  // days() must not be reached for an empty date, as it dereferences ymd_.
  if (a.empty() || b.empty()) return b.empty() <=> a.empty();  // the empty date sorts first
  return a.days() <=> b.days();
}

datetime::datetime(hlv::date d, int hour, int minute, int second)
    : day_(d), hour_(hour), minute_(minute), second_(second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    day_ = hlv::date{};
  // Clearing the time makes every empty datetime equal under the defaulted ==, which compares all
  // the fields.
  if (day_.empty()) hour_ = minute_ = second_ = 0;
}

std::strong_ordering operator<=>(const datetime& a, const datetime& b) {
  if (auto c = a.day_ <=> b.day_; c != 0) return c;
  return a.seconds_of_day() <=> b.seconds_of_day();
}

array::array(std::size_t rows, std::size_t cols, const scalar& fill)
    : rows_(rows), cols_(cols), cells_(rows * cols, fill) {}

scalar& array::at(std::size_t row, std::size_t col) {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) throw std::out_of_range("array index");
  // Cells lie row by row: with 3 columns, (2, 1) is cells_[3].
  return cells_[(row - 1) * cols_ + (col - 1)];
}

const scalar& array::at(std::size_t row, std::size_t col) const {
  return const_cast<array*>(this)->at(row, col);
}

namespace {
template <class T, class V>
T get_or(const V& v, T fallback) {
  // The type must match exactly, with no conversion: a text "5" read as a number gives 0.
  if (auto p = std::get_if<T>(&v)) return *p;
  return fallback;
}
}  // namespace

std::string as_text(const value& v) {
  return get_or<std::string>(v, {});
}
double as_number(const value& v) {
  return get_or<double>(v, 0.0);
}
bool as_logical(const value& v) {
  return get_or<bool>(v, false);
}
date as_date(const value& v) {
  return get_or<date>(v, date{});
}
std::string as_text(const scalar& v) {
  return get_or<std::string>(v, {});
}
double as_number(const scalar& v) {
  return get_or<double>(v, 0.0);
}
bool as_logical(const scalar& v) {
  return get_or<bool>(v, false);
}

std::string dtoc(const date& d) {
  if (d.empty()) return std::string(date_text_width, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d.%02u.%02u", d.year() % 10000, d.month(), d.day());
  return buf;
}

std::string ttoc(const datetime& t) {
  if (t.empty()) return std::string(datetime_text_width, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", t.hour(), t.minute(), t.second());
  return dtoc(t.day()) + buf;
}

namespace {
std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Checking each character first rejects a minus sign, which from_chars would accept, and trailing
// characters, at which it would merely stop.
bool read_digits(std::string_view s, int& out) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc{};
}
}  // namespace

date ctod(std::string_view text) {
  text = trim_blanks(text);
  if (text.size() != date_text_width || text[4] != '.' || text[7] != '.') return {};
  int y = 0, m = 0, d = 0;
  if (!read_digits(text.substr(0, 4), y) || !read_digits(text.substr(5, 2), m) ||
      !read_digits(text.substr(8, 2), d))
    return {};
  return date{y, static_cast<unsigned>(m), static_cast<unsigned>(d)};
}

datetime ctot(std::string_view text) {
  text = trim_blanks(text);
  // The length is capped because the view may be shorter than a date.
  date d = ctod(text.substr(0, std::min(text.size(), date_text_width)));
  if (d.empty()) return {};
  // A date was read, so at least 10 characters exist and substr cannot throw. Blanks between date
  // and time may be many or none.
  std::string_view rest = trim_blanks(text.substr(date_text_width));
  if (rest.empty()) return datetime{d, 0, 0, 0};
  int h = 0, mi = 0, s = 0;
  if (rest.size() != 8 || rest[2] != ':' || rest[5] != ':' || !read_digits(rest.substr(0, 2), h) ||
      !read_digits(rest.substr(3, 2), mi) || !read_digits(rest.substr(6, 2), s))
    return {};
  // 24:00:00 has the right layout but becomes empty in the constructor.
  return datetime{d, h, mi, s};
}

}  // namespace hlv
