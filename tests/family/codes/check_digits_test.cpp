#include "family/codes/check_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

namespace hlv {
namespace {

TEST(KSum, PublishedCodesAndOddInput) {
  struct row {
    const char* code;
    const char* want;
  } rows[] = {
      {"590123412345", "7"},
      {"9638507", "4"},
      {"999900000001", "5"},
      {"400638133393", "1"},
      {"001234567890", "5"},
      {"5512345", "7"},
      {"       ", "0"},
      {"96385a7", "4"},
      {"96385 7", "4"},
      {"5901234123457", "!"},
      {"59012341234", "!"},
      {"96385074", "!"},
      {"", "!"},
  };
  for (const auto& r : rows) EXPECT_EQ(k_sum(r.code), r.want) << '"' << r.code << '"';
}

TEST(CheckEan, AcceptsOnlyTheRightLastDigit) {
  struct row {
    const char* code;
    bool want;
  } rows[] = {
      {"5901234123457", true},   {"5901234123458", false}, {"96385074", true},
      {"96385070", false},       {"9999000000015", true},  {"4006381333931", true},
      {"590123412345", false},   {"9638507", false},       {"", false},
      {"        ", true},        {"0000000X", true},       {"9638507 ", false},
      {"59012341234577", false},
  };
  for (const auto& r : rows) EXPECT_EQ(check_ean(r.code), r.want) << '"' << r.code << '"';
}

// What the check digit is for: any one mistyped digit, wherever it is, makes the code fail.
TEST(CheckEan, CatchesEverySingleDigitError) {
  for (std::string code : {"5901234123457", "96385074", "4006381333931", "00000000"}) {
    for (std::size_t at = 0; at < code.size(); ++at) {
      for (char d = '0'; d <= '9'; ++d) {
        if (d == code[at]) continue;
        std::string wrong = code;
        wrong[at] = d;
        EXPECT_FALSE(check_ean(wrong)) << wrong;
      }
    }
  }
}

TEST(Trans9, LastNineDigitsReversed) {
  EXPECT_EQ(trans_9("+48 (61) 123-45-67"), "765432116");
  EXPECT_EQ(trans_9(trans_9("+48 (61) 123-45-67")), "611234567");
  EXPECT_EQ(trans_9("tel. 12"), "21");
  EXPECT_EQ(trans_9("brak"), "");
  EXPECT_EQ(trans_9(""), "");
}

TEST(ByteRoutines, XorHexAndLittleEndian) {
  EXPECT_EQ(numxor(255, 0x1B), 0xE4);
  EXPECT_EQ(numxor(0x1234, 0x1234), 0);
  EXPECT_EQ(numxor(-1, 0), -1);

  EXPECT_EQ(btoh(0), "00");
  EXPECT_EQ(btoh(10), "0A");
  EXPECT_EQ(btoh(171), "AB");
  EXPECT_EQ(btoh(255), "FF");
  EXPECT_EQ(btoh(256), "  ");
  EXPECT_EQ(btoh(-1), "  ");

  EXPECT_EQ(CharToBin(""), 0);
  EXPECT_EQ(CharToBin("\x01"), 1);
  EXPECT_EQ(CharToBin(std::string("\x00\x01", 2)), 256);
  EXPECT_EQ(CharToBin("\xff\xff"), 65535);
  EXPECT_EQ(CharToBin("\x01\x02\x03\x04"), 0x04030201);
  EXPECT_EQ(CharToBin("\xff\xff\xff\xff\xff\xff"), 281474976710655.0);
  EXPECT_EQ(CharToBin(std::string(7, '\0') + "\x01"), std::ldexp(1.0, 56));
}

// Little-endian bytes with the given bits set.
std::string with_bits(std::size_t length, std::initializer_list<int> bits) {
  std::string bytes(length, '\0');
  for (int b : bits)
    bytes[static_cast<std::size_t>(b / 8)] =
        static_cast<char>(bytes[static_cast<std::size_t>(b / 8)] | 1 << (b % 8));
  return bytes;
}

TEST(CharToBin, LongStringsGiveTheNearestDouble) {
  // Eight bytes fit a 64-bit integer, whose conversion rounds to nearest.
  std::mt19937_64 random(12);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t v = random() >> (random() % 12);
    std::string bytes(8, '\0');
    for (int b = 0; b < 8; ++b) bytes[static_cast<std::size_t>(b)] = static_cast<char>(v >> 8 * b);
    ASSERT_EQ(CharToBin(bytes), static_cast<double>(v)) << v;
  }
  // Just over half a step above 2^80: a low byte decides, though a rounding on the way up
  // would have made it a tie and lost it. An exact tie goes to the even neighbour.
  EXPECT_EQ(CharToBin(with_bits(11, {80, 27, 0})), std::ldexp(1.0, 80) + std::ldexp(1.0, 28));
  EXPECT_EQ(CharToBin(with_bits(11, {80, 27})), std::ldexp(1.0, 80));
  // Past sixteen significant bytes the low ones still count, and zero bytes above are none.
  EXPECT_EQ(CharToBin(with_bits(30, {200, 147, 0})), std::ldexp(1.0, 200) + std::ldexp(1.0, 148));
  EXPECT_EQ(CharToBin(with_bits(30, {200, 147})), std::ldexp(1.0, 200));
  EXPECT_EQ(CharToBin(std::string(200, '\xff')), HUGE_VAL);
}

}  // namespace
}  // namespace hlv
