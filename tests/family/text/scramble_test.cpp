#include "family/text/scramble.h"

#include <gtest/gtest.h>

namespace hlv {
namespace {

TEST(Scramble, KnownGroups) {
  EXPECT_EQ(szyfr_c("A", 1), "9933");
  // Past the end of the text a position scrambles code 0 and comes back as a NUL byte.
  EXPECT_EQ(szyfr_c("AB", 3), "993399319996");
  EXPECT_EQ(deszyfr_c("993399319996", 3), std::string("AB\0", 3));
  // Only the first n characters are scrambled, only the first n groups read.
  EXPECT_EQ(szyfr_c("ABC", 1), "9933");
  EXPECT_EQ(deszyfr_c("993399319996", 1), "A");
}

TEST(Scramble, EveryByteValueComesBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string digits = szyfr_c(all, 256);
  ASSERT_EQ(digits.size(), 4u * 256);
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(deszyfr_c(digits, 256), all);

  std::string reversed(all.rbegin(), all.rend());
  EXPECT_EQ(deszyfr_c(szyfr_c(reversed, 256), 256), reversed);
  EXPECT_EQ(deszyfr_c(szyfr_c("Łódź, ul. Żółta 7", 17), 17), "Łódź, ul. Żółta 7");
}

TEST(Scramble, LongestTextStillFitsFourDigits) {
  std::string top(scramble_max_length, '\xff');
  std::string digits = szyfr_c(top, scramble_max_length);
  ASSERT_EQ(digits.size(), 4u * scramble_max_length);
  EXPECT_EQ(digits.substr(digits.size() - 4), "0000");
  EXPECT_EQ(deszyfr_c(digits, scramble_max_length), top);

  EXPECT_EQ(szyfr_c(top + "\xff", scramble_max_length + 1), "");
  EXPECT_EQ(szyfr_c("A", 0), "");
  EXPECT_EQ(szyfr_c("A", -1), "");
}

TEST(Scramble, RejectsWhatNoScramblingGives) {
  EXPECT_EQ(deszyfr_c("9933", 2), "");  // too few digits
  EXPECT_EQ(deszyfr_c("99 3", 1), "");  // not four digits
  EXPECT_EQ(deszyfr_c("-933", 1), "");
  EXPECT_EQ(deszyfr_c("9999", 1), "");      // code -1
  EXPECT_EQ(deszyfr_c("0000", 1), "");      // code 9998
  EXPECT_EQ(deszyfr_c("9742", 1), "");      // code 256
  EXPECT_EQ(deszyfr_c("9743", 1), "\xff");  // code 255, the highest
  EXPECT_EQ(deszyfr_c("", 0), "");
}

}  // namespace
}  // namespace hlv
