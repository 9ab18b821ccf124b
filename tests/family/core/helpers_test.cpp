/*
 * Checks the small text and number helpers the other parts build on: zero-filled and rounded
 * numbers, numbers in pictures, folder names and the conversion between Polish code sets. Most
 * tests are tables of input and expected text. Expected lengths count bytes, one for each Polish
 * letter.
 */
#include "family/core/helpers.h"

#include <gtest/gtest.h>

#include <limits>

#include "family/core/number_text.h"
#include "family/text/code_sets.h"

namespace hlv {
namespace {

// The zeros replace leading blanks, so a minus sign ends up behind them: -5 in four places is
// 00-5. Decimals that do not fit are given up first, as 12.5 in three places becomes 013; only
// when the whole part is too long, like 123 in two places, do asterisks appear.
TEST(Strzero, Table) {
  struct row {
    double n;
    int width, decimals;
    const char* want;
  } rows[] = {
      {7, 2, 0, "07"},          {5, 6, 0, "000005"}, {12.5, 6, 2, "012.50"}, {2.5, 2, 0, "03"},
      {-5, 4, 0, "00-5"},       {0, 3, 0, "000"},    {123, 2, 0, "**"},      {12, 6, 0, "000012"},
      {9999, 6, 0, "009999"},   {-2.5, 3, 0, "0-3"}, {1.005, 5, 2, "01.01"}, {12.5, 3, 2, "013"},
      {999999, 6, 0, "999999"}, {0.5, 1, 0, "1"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(strzero(r.n, r.width, r.decimals), r.want) << r.n << " " << r.width;
}

TEST(FixedText, RoundsHalfAwayFromZeroOnTheDecimalForm) {
  EXPECT_EQ(fixed_text(2.5, 0), "3");
  EXPECT_EQ(fixed_text(-2.5, 0), "-3");
  EXPECT_EQ(fixed_text(0.125, 2), "0.13");
  // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
  // 2.67. A result of zero loses its minus sign, as the next line shows.
  EXPECT_EQ(fixed_text(2.675, 2), "2.68");
  EXPECT_EQ(fixed_text(-0.001, 2), "0.00");
  EXPECT_EQ(fixed_text(999.995, 2), "1000.00");
  EXPECT_EQ(fixed_text(1e15, 0), "1000000000000000");
  EXPECT_EQ(fixed_text(0.0004, 3), "0.000");
  EXPECT_EQ(fixed_text(0.0005, 3), "0.001");
  EXPECT_DOUBLE_EQ(round_half_away(1234.5, -2), 1200);
  EXPECT_DOUBLE_EQ(round_half_away(1250, -2), 1300);
}

TEST(FunPth, Table) {
  EXPECT_EQ(fun_pth(""), "");
  EXPECT_EQ(fun_pth("   "), "");
  EXPECT_EQ(fun_pth(" /srv/x "), "/srv/x/");
  EXPECT_EQ(fun_pth("/srv/x/"), "/srv/x/");
  EXPECT_EQ(fun_pth("c:\\data\\"), "c:\\data\\");
  // Either slash at the end is accepted, but the one added is always a forward slash, even after
  // backslashes.
  EXPECT_EQ(fun_pth("c:\\data"), "c:\\data/");
}

TEST(Transzero, BlanksOnlyForExactZero) {
  EXPECT_EQ(transzero(0, "999.99"), "      ");
  // A value that only rounds to zero is still printed.
  EXPECT_EQ(transzero(0.001, "999.99"), "  0.00");
  EXPECT_EQ(transzero(12.345, "999.99"), " 12.35");
  EXPECT_EQ(transzero(1234.5, "9,999.99"), "1,234.50");
  EXPECT_EQ(transzero(34.5, "9,999.99"), "   34.50");
  EXPECT_EQ(transzero(-5, "999"), " -5");
  EXPECT_EQ(transzero(12345, "999"), "***");
  EXPECT_EQ(transzero(7, "99 zł"), " 7 zł");
}

TEST(Transform, NumbersWithoutDigitsFillThePictureWithAsterisks) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double n : {nan, inf, -inf}) {
    EXPECT_EQ(transform(n, "9,999.99"), "********") << n;
    // The asterisks cover the literal text of the picture too: 999.99 zł has nine characters.
    EXPECT_EQ(transzero(n, "999.99 zł"), "*********") << n;
    EXPECT_EQ(transform(n, "999"), "***") << n;
  }
}

TEST(Iif, ChoosesAndEvaluatesBoth) {
  int calls = 0;
  auto f = [&](int v) {
    ++calls;
    return v;
  };
  EXPECT_EQ(iif(true, f(1), f(2)), 1);
  EXPECT_EQ(iif(false, std::string("a"), std::string("b")), "b");
  // Only the first iif calls f, once for each argument, so two calls mean that the value not
  // chosen was evaluated as well.
  EXPECT_EQ(calls, 2);
}

TEST(CnvPl, Conversions) {
  EXPECT_EQ(cnv_pl("Łódź", "W", "N"), "Lodz");
  EXPECT_EQ(cnv_pl(cnv_pl("Łódź", "W", "L"), "L", "W"), "Łódź");
  EXPECT_EQ(cnv_pl("Zwykły tekst 123", "W", "W"), "Zwykły tekst 123");
  EXPECT_EQ(cnv_pl("abc", "W", "L"), "abc");
  EXPECT_EQ(cnv_pl("   ", "W", "L"), "");
  EXPECT_EQ(cnv_pl(" \t\r\n", "W", "L"), "");
  // Windows Ą (165) and Ź (143) are the 852 codes of ą and Ć.
  EXPECT_EQ(cnv_pl("ĄŹę", "L", "W"), "ąĆę");
  // A lower-case w is not "W": the text is taken as code page 852.
  EXPECT_EQ(cnv_pl(std::string(1, char(136)), "w", "W"), "ł");
  EXPECT_EQ(cnv_pl("żźŻŹ", "W", "N"), "zzZZ");
}

TEST(CnvPl, EveryLetterRoundTripsThroughEveryCodeSet) {
  std::string win(s_win.begin(), s_win.end());
  for (const char* set : {"L", "M"}) {
    // N is not tried here, because it cannot be reversed: ż and ź both become z.
    std::string there = cnv_pl(win, "W", set);
    EXPECT_EQ(there.size(), 18u);
    EXPECT_EQ(cnv_pl(there, set, "W"), win) << set;
  }
  std::string ascii;
  for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
  for (const char* from : {"W", "L", "M"})
    for (const char* to : {"W", "L", "M", "N"}) EXPECT_EQ(cnv_pl(ascii, from, to), ascii);
}

}  // namespace
}  // namespace hlv
