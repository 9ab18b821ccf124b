/*
 * Checks the writing and reading of numbers with a decimal comma, the choice of decimals to show,
 * and the filling of leading blanks with zeros.
 */
#include "family/text/number_format.h"

#include <gtest/gtest.h>

namespace hlv {
namespace {

// A number too wide first loses decimals, so 123,456 in six places becomes "123,46"; when the
// whole part does not fit either, asterisks fill the width. Short results are not padded.
TEST(KwKrop, DecimalComma) {
  struct row {
    double n;
    int width, decimals;
    const char* want;
  } rows[] = {
      {12.5, 10, 2, "12,50"}, {-3.456, 8, 2, "-3,46"}, {1234.5, 10, 1, "1234,5"},
      {0.005, 6, 2, "0,01"},  {-0.001, 6, 2, "0,00"},  {7, 5, 0, "7"},
      {7.5, 5, 0, "8"},       {12345, 3, 1, "***"},    {123.456, 6, 3, "123,46"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(kw_krop(r.n, r.width, r.decimals), r.want) << r.n;
    EXPECT_EQ(val_coma(r.n, r.width, r.decimals), r.want) << r.n;
  }
}

// Reading stops at the first character that cannot continue the number: "1 234,50" gives 1.
TEST(Vals, NumberAtTheStart) {
  struct row {
    const char* text;
    double want;
  } rows[] = {
      {"12,50", 12.5}, {"1 234,50", 1},  {"  -7,25 ", -7.25}, {"abc", 0},
      {"", 0},         {"12.5,3", 12.5}, {",5", 0.5},         {"-", 0},
      {"+3", 3},       {"12zł", 12},     {"0,1", 0.1},        {"1e3", 1},
      {"- 5", 0},      {"5.", 5},
  };
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(vals(r.text), r.want) << r.text;
}

// Rounds to four decimals, then drops closing zeros, but never below least: 1.23001 becomes 1.23,
// and 1.5 with least 3 stays "1.500".
TEST(RoundSpec, DecimalsTheNumberNeeds) {
  struct row {
    double n;
    int least;
    double value;
    int decimals;
    const char* text;
  } rows[] = {
      {2.5, 2, 2.5, 2, "2.50"},
      {1.23456, 0, 1.2346, 4, "1.2346"},
      {7, 0, 7, 0, "7"},
      {1.2, 0, 1.2, 1, "1.2"},
      {1.23001, 0, 1.23, 2, "1.23"},
      {0.00004, 0, 0, 0, "0"},
      {-2.675, 1, -2.675, 3, "-2.675"},
      {1.5, 3, 1.5, 3, "1.500"},
      {19.99995, 0, 20, 0, "20"},
      {0.10005, 2, 0.1001, 4, "0.1001"},
  };
  for (const auto& r : rows) {
    shown_number s = round_spec(r.n, r.least);
    EXPECT_DOUBLE_EQ(s.value, r.value) << r.n;
    EXPECT_EQ(s.decimals, r.decimals) << r.n;
    EXPECT_EQ(s.text(), r.text) << r.n;
  }
}

// A text of blanks alone stays unchanged.
TEST(AddZero, LeadingBlanksOnly) {
  EXPECT_EQ(add_zero("  12"), "0012");
  EXPECT_EQ(add_zero("   "), "   ");
  EXPECT_EQ(add_zero("12  "), "12  ");
  EXPECT_EQ(add_zero(" 1 2 "), "01 2 ");
  EXPECT_EQ(add_zero(""), "");
}

}  // namespace
}  // namespace hlv
