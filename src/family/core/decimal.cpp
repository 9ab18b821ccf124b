/*
 * Amounts are computed as 128-bit whole numbers with a count of decimal places, so no step passes
 * through binary fractions. Results are built by `make`, which keeps the places within 0 to 38 so
 * that `pow10` of them fits. Scaling, sums and products are overflow-checked, and a failure yields
 * the invalid value, which later arithmetic passes on.
 */
#include "family/core/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "family/core/number_text.h"

namespace hlv {

namespace {

constexpr int most_places = 38;  // 10^38 is the largest power of ten 128 bits hold

__extension__ using units_type = __int128;

units_type pow10(int p) {
  units_type r = 1;
  for (int i = 0; i < p; ++i) r *= 10;
  return r;
}

// units x 10^p, false when it does not fit.
bool scale_up(units_type& units, int p) {
  // Zero fits at any scale, so it is the one value that passes here.
  if (p > most_places) return units == 0;
  return !__builtin_mul_overflow(units, pow10(p), &units);
}

units_type magnitude(units_type u) {
  return u < 0 ? -u : u;
}

}  // namespace

decimal decimal::invalid() {
  decimal d;
  d.valid_ = false;
  return d;
}

decimal decimal::make(units_type units, int places) {
  // A product may carry more places than 128 bits hold beside its digits; trailing zeros
  // go first.
  while (places > most_places && units % 10 == 0) {
    units /= 10;
    --places;
  }
  if (places > most_places) return invalid();
  decimal d;
  d.units_ = units;
  d.places_ = places;
  return d;
}

decimal decimal::from_double(double v) {
  if (!std::isfinite(v)) return invalid();
  const shortest_decimal d = shortest_digits(v);
  units_type units = 0;
  for (char c : d.digits) units = units * 10 + (c - '0');
  if (d.negative) units = -units;
  // `exponent` belongs to the first digit. 2.3 has digits 23 and exponent 0, giving one place;
  // 1250 has digits 125 and exponent 3, giving -1, so the units are scaled to 1250 with no places.
  int places = static_cast<int>(d.digits.size()) - 1 - d.exponent;
  if (places < 0) {
    if (!scale_up(units, -places)) return invalid();
    places = 0;
  }
  return make(units, places);
}

decimal decimal::from_field(double v, int places) {
  return from_double(v).round(places);
}

decimal decimal::round(int places) const {
  if (!valid_ || places < 0 || places > most_places) return invalid();
  units_type u = units_;
  if (places >= places_) return scale_up(u, places - places_) ? make(u, places) : invalid();
  const units_type unit = pow10(places_ - places);
  units_type q = u / unit;
  const units_type r = magnitude(u % unit);
  // Written this way because doubling `r` could overflow. 2.415 to two places: 2415 / 10 is 241,
  // remainder 5, and 5 >= 5 gives 242. Division truncates toward zero, so a negative value steps
  // down, to -242.
  if (r >= unit - r) q += u < 0 ? -1 : 1;
  return make(q, places);
}

decimal decimal::percent(const decimal& rate) const {
  decimal p = *this * rate;
  if (!p.valid_) return p;
  // 2.30 at 105: 230 x 105 is 24150 with two places, and two more make 2.4150.
  return make(p.units_, p.places_ + 2);
}

double decimal::to_double() const {
  if (!valid_) return std::nan("");
  return std::strtod(text().c_str(), nullptr);
}

std::string decimal::text() const {
  if (!valid_) return "nan";
  std::string digits;
  for (units_type m = magnitude(units_); m != 0; m /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
  const auto p = static_cast<std::size_t>(places_);
  // Guarantees a digit before the point: 5 units with three places become "0005", then "0.005".
  // Zero, which yields no digits above, becomes "0".
  if (digits.size() < p + 1) digits.insert(0, p + 1 - digits.size(), '0');
  if (p > 0) digits.insert(digits.size() - p, ".");
  return units_ < 0 ? "-" + digits : digits;
}

decimal decimal::operator-() const {
  if (!valid_) return *this;
  return make(-units_, places_);
}

decimal operator+(const decimal& a, const decimal& b) {
  if (!a.valid_ || !b.valid_) return decimal::invalid();
  const int p = std::max(a.places_, b.places_);
  units_type x = a.units_, y = b.units_, sum = 0;
  if (!scale_up(x, p - a.places_) || !scale_up(y, p - b.places_) ||
      __builtin_add_overflow(x, y, &sum))
    return decimal::invalid();
  return decimal::make(sum, p);
}

decimal operator-(const decimal& a, const decimal& b) {
  return a + -b;
}

decimal operator*(const decimal& a, const decimal& b) {
  if (!a.valid_ || !b.valid_) return decimal::invalid();
  units_type product = 0;
  if (__builtin_mul_overflow(a.units_, b.units_, &product)) return decimal::invalid();
  return decimal::make(product, a.places_ + b.places_);
}

bool operator==(const decimal& a, const decimal& b) {
  // Unordered is not equal to 0, so an invalid value does not equal even itself.
  return (a <=> b) == 0;
}

std::partial_ordering operator<=>(const decimal& a, const decimal& b) {
  if (!a.valid_ || !b.valid_) return std::partial_ordering::unordered;
  // Whole parts first, then the fractions on the finer of the two scales: aligning the
  // whole values could overflow where the comparison is plain.
  const units_type ua = pow10(a.places_), ub = pow10(b.places_);
  // Remainders keep their sign, so -0.5 against 0.25 ties at whole part 0 and is decided by -50
  // against 25.
  if (auto c = a.units_ / ua <=> b.units_ / ub; c != 0) return c;
  const int p = std::max(a.places_, b.places_);
  units_type fa = a.units_ % ua, fb = b.units_ % ub;
  scale_up(fa, p - a.places_);  // below 10^p: fits
  scale_up(fb, p - b.places_);
  return fa <=> fb;
}

}  // namespace hlv
