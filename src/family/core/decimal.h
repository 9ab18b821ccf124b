// Money and quantities as exact decimals. A double cannot hold 2.30 or 1.05, so 2.30 x 105 /
// 100 in doubles is 2.4149999999999996 and rounds to 2.41 where the document says 2.42. A
// decimal is a whole number of units of 10^-places: sums, differences and products are
// exact, and an amount is rounded once, half away from zero, where the routine rounds it.
//
// A value that does not fit (a step beyond 38 digits, a double that is not finite or beyond
// them) is no number: every step after it is no number either, so a routine asks valid()
// once at the end instead of getting a wrapped amount.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>

namespace hlv {

class decimal {
 public:
  constexpr decimal() = default;  // 0
  template <std::integral I>
  constexpr explicit decimal(I whole) : units_(whole) {}
  decimal(double) = delete;  // say how the double is to be read: from_double or from_field

  // The double as the decimal its shortest round-trip text writes: 2.3 is 2.3, not the
  // binary value just below it.
  static decimal from_double(double v);
  // A number field with `places` decimals holds its value rounded to them.
  static decimal from_field(double v, int places);

  bool valid() const { return valid_; }
  int places() const { return places_; }
  int sign() const { return units_ > 0 ? 1 : units_ < 0 ? -1 : 0; }

  // Rounded half away from zero to exactly `places` decimals (0 to 38).
  decimal round(int places) const;
  // This times `rate` / 100, exact: the division only moves the point.
  decimal percent(const decimal& rate) const;

  // The nearest double; NaN when no number.
  double to_double() const;
  // "-2.415", "12.50", with the places held; "nan" when no number.
  std::string text() const;

  decimal operator-() const;
  friend decimal operator+(const decimal& a, const decimal& b);
  friend decimal operator-(const decimal& a, const decimal& b);
  friend decimal operator*(const decimal& a, const decimal& b);
  decimal& operator+=(const decimal& b) { return *this = *this + b; }
  // By value, whatever the places: 2.5 equals 2.50. No number is unordered, as NaN is.
  friend bool operator==(const decimal& a, const decimal& b);
  friend std::partial_ordering operator<=>(const decimal& a, const decimal& b);

 private:
  __extension__ using units_type = __int128;
  static decimal invalid();
  static decimal make(units_type units, int places);

  units_type units_ = 0;
  int places_ = 0;
  bool valid_ = true;
};

}  // namespace hlv
