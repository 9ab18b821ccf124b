#include "family/text/letter_case.h"

#include <gtest/gtest.h>

namespace hlv {
namespace {

TEST(LetterCase, PolishAndCentralEuropeanLetters) {
  EXPECT_EQ(upper_1250("zażółć gęślą jaźń äöü ß"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ ÄÖÜ ß");
  EXPECT_EQ(lower_1250("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), "zażółć gęślą jaźń");
  // Every byte keeps its place: a capital lowered and raised again is the same capital.
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    const std::string low = lower_1250(one);
    if (low != one) {
      EXPECT_EQ(upper_1250(low), one) << c;
    }
    EXPECT_EQ(upper_1250(static_cast<unsigned char>(c)),
              static_cast<unsigned char>(upper_1250(one)[0]))
        << c;
  }
}

}  // namespace
}  // namespace hlv
