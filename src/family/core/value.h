// Values of the family's named variables: text (Windows-1250 bytes), number, logical, date,
// date-time and two-dimensional arrays of these.
#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hlv {

// A calendar date or the empty date. The family keeps empty dates in tables and files, so
// "no date" is a value of its own rather than an error.
class date {
 public:
  date() = default;
  date(int year, unsigned month, unsigned day);
  explicit date(std::chrono::year_month_day ymd);
  static date from_days(std::chrono::sys_days days);

  bool empty() const { return !ymd_.has_value(); }
  // Only meaningful when not empty.
  int year() const { return static_cast<int>(ymd_->year()); }
  unsigned month() const { return static_cast<unsigned>(ymd_->month()); }
  unsigned day() const { return static_cast<unsigned>(ymd_->day()); }
  std::chrono::year_month_day ymd() const { return *ymd_; }
  std::chrono::sys_days days() const { return std::chrono::sys_days{*ymd_}; }

  friend bool operator==(const date&, const date&) = default;
  friend std::strong_ordering operator<=>(const date& a, const date& b);

 private:
  std::optional<std::chrono::year_month_day> ymd_;
};

// A date with a time of day to the second, or empty.
class datetime {
 public:
  datetime() = default;
  datetime(hlv::date d, int hour, int minute, int second);

  bool empty() const { return day_.empty(); }
  hlv::date day() const { return day_; }
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int second() const { return second_; }
  int seconds_of_day() const { return hour_ * 3600 + minute_ * 60 + second_; }

  friend bool operator==(const datetime&, const datetime&) = default;
  friend std::strong_ordering operator<=>(const datetime& a, const datetime& b);

 private:
  hlv::date day_;
  int hour_ = 0, minute_ = 0, second_ = 0;
};

// One cell of an array, or a scalar variable. monostate is the family's "no value" (.F. in an
// array element that was never set is kept apart from false so that files round-trip it).
using scalar = std::variant<std::monostate, std::string, double, bool, date, datetime>;

// A rows x cols array with 1-based access, as the family's arrays (tb_wyn, vat_stopka).
class array {
 public:
  array() = default;
  array(std::size_t rows, std::size_t cols, const scalar& fill = scalar{});

  std::size_t rows() const { return rows_; }
  std::size_t cols() const { return cols_; }
  scalar& at(std::size_t row, std::size_t col = 1);
  const scalar& at(std::size_t row, std::size_t col = 1) const;
  const std::vector<scalar>& cells() const { return cells_; }

  friend bool operator==(const array&, const array&) = default;

 private:
  std::size_t rows_ = 0, cols_ = 0;
  std::vector<scalar> cells_;
};

using value = std::variant<std::monostate, std::string, double, bool, date, datetime, array>;

// Loose readers as the family's code uses them: a missing or differently typed value reads as
// the type's empty value.
std::string as_text(const value& v);
double as_number(const value& v);
bool as_logical(const value& v);
date as_date(const value& v);
std::string as_text(const scalar& v);
double as_number(const scalar& v);
bool as_logical(const scalar& v);

// The family's date and date-time text forms: "2008.01.10" and "2008.01.10 14:05:33", year at
// characters 1-4, month at 6-7, day at 9-10. An empty date is blanks of the same width.
inline constexpr std::size_t date_text_width = 10;
inline constexpr std::size_t datetime_text_width = 19;
std::string dtoc(const date& d);
std::string ttoc(const datetime& t);
// Reads "yyyy.mm.dd" (blanks around are ignored); anything else, or an impossible day, gives
// the empty date.
date ctod(std::string_view text);
// Reads "yyyy.mm.dd hh:mm:ss" (the time may be missing: midnight); otherwise empty.
datetime ctot(std::string_view text);

}  // namespace hlv
