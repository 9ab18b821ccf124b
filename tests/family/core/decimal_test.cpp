/*
 * Checks decimal arithmetic that starts from doubles or table fields and stays exact until it is
 * rounded. from_double takes the digits of the shortest text, from_field a fixed number of places;
 * sums, products and percent then keep every digit, and round settles halves away from zero. A
 * result that does not fit becomes invalid, and this carries through later steps.
 */
#include "family/core/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hlv {
namespace {

decimal d(double v) {
  return decimal::from_double(v);
}

TEST(Decimal, ADoubleIsTheDecimalItsShortestTextWrites) {
  EXPECT_EQ(d(2.3).text(), "2.3");
  EXPECT_EQ(d(0.1 + 0.2).text(), "0.30000000000000004");
  EXPECT_EQ(d(-17.871).text(), "-17.871");
  EXPECT_EQ(d(1e20).text(), "100000000000000000000");
  EXPECT_EQ(d(0).text(), "0");
  EXPECT_EQ(d(-0.0).sign(), 0);
  // A table field N(10,3) holds its value with three decimals.
  EXPECT_EQ(decimal::from_field(17.871, 3).text(), "17.871");
  EXPECT_EQ(decimal::from_field(2.5, 3).text(), "2.500");
  // The half is judged on the written digits 1.0005, not on the binary value behind them.
  EXPECT_EQ(decimal::from_field(1.0005, 3).text(), "1.001");
}

TEST(Decimal, ProductsAndSumsAreExactAndRoundOnceHalfAwayFromZero) {
  // 2.30 x 105 / 100 is 2.415 exactly; in doubles it is 2.4149999999999996.
  const decimal gross = d(2.30).percent(decimal(105));
  EXPECT_EQ(gross.text(), "2.415");
  EXPECT_EQ(gross.round(2).text(), "2.42");
  EXPECT_EQ((-gross).round(2).text(), "-2.42");
  EXPECT_EQ((d(1.5) * d(273.15)).text(), "409.725");
  EXPECT_EQ((d(17.871) * d(2.5)).round(3).text(), "44.678");
  EXPECT_EQ((d(0.1) + d(0.2)).text(), "0.3");
  EXPECT_EQ((d(10) - d(10.01)).text(), "-0.01");
  // 2.675 is stored as a double slightly below itself, yet gives 2.68. -0.0049 gives "0.00", since
  // a zero carries no minus sign.
  struct {
    double v;
    int places;
    const char* want;
  } cases[] = {{0.005, 2, "0.01"},   {-0.005, 2, "-0.01"}, {0.0049, 2, "0.00"},
               {-0.0049, 2, "0.00"}, {2.675, 2, "2.68"},   {1.5, 0, "2"},
               {-2.5, 0, "-3"},      {12, 2, "12.00"},     {99.995, 2, "100.00"},
               {0.45, 1, "0.5"}};
  for (const auto& c : cases) EXPECT_EQ(d(c.v).round(c.places).text(), c.want) << c.v;
  EXPECT_EQ(d(2.415).round(2).to_double(), 2.42);
}

TEST(Decimal, ComparesByValueWhateverThePlaces) {
  // 2.5 and 2.500 differ in text but must be equal.
  EXPECT_EQ(d(2.5), decimal::from_field(2.5, 3));
  EXPECT_LT(d(2.49), d(2.5));
  EXPECT_LT(d(-0.5), d(0.3));
  EXPECT_GT(d(1e20), d(99999999999999.99));
  EXPECT_LT(d(-1.25), d(-1.2));
  EXPECT_GT(d(0.30000000000000004), d(0.3));
}

TEST(Decimal, WhatDoesNotFitIsNoNumberNeverAWrappedOne) {
  const decimal big = d(1e30);
  EXPECT_TRUE(big.valid());
  EXPECT_FALSE((big * big).valid());
  EXPECT_FALSE((big * big + d(1)).valid());  // and stays so
  EXPECT_FALSE((big * d(1e10)).round(2).valid());
  EXPECT_FALSE(d(1e300).valid());
  EXPECT_FALSE(d(std::numeric_limits<double>::infinity()).valid());
  EXPECT_FALSE(d(std::nan("")).valid());
  EXPECT_TRUE(std::isnan(d(1e300).to_double()));
  EXPECT_EQ(d(1e300).text(), "nan");
  // An invalid number behaves like NaN: it is not equal even to itself, and neither less nor
  // greater than another.
  EXPECT_FALSE(d(1e300) == d(1e300));
  EXPECT_FALSE(d(1e300) < d(1) || d(1e300) > d(1));
  // Rounding up to more places than 128 bits hold beside the digits.
  EXPECT_FALSE(d(1e30).round(10).valid());
}

}  // namespace
}  // namespace hlv
