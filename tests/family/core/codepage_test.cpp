#include "family/core/codepage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace hlv {
namespace {

// One byte through the system's converter, or nothing for the bytes it leaves undefined.
std::string system_utf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* src = in;
  char* dst = out;
  std::size_t left = 1, room = sizeof out;
  std::size_t r = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  return r == static_cast<std::size_t>(-1) ? std::string() : std::string(out, dst);
}

TEST(Codepage, EveryByteGoesThereAndBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = to_utf8(all);
  std::string back;
  EXPECT_TRUE(from_utf8(utf8, back));
  EXPECT_EQ(back, all);

  int unused = 0;
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    std::string one = to_utf8(std::string(1, static_cast<char>(b)));
    std::string sys = system_utf8(byte);
    if (sys.empty()) {
      // The five unused bytes stand for the control characters of their number.
      EXPECT_EQ(cp1250_to_unicode(byte), static_cast<char32_t>(b)) << b;
      ++unused;
    } else {
      EXPECT_EQ(one, sys) << b;
    }
  }
  EXPECT_EQ(unused, 5);
  EXPECT_EQ(to_utf8("Łódź żółć"), "\xc5\x81\xc3\xb3\x64\xc5\xba \xc5\xbc\xc3\xb3\xc5\x82\xc4\x87");
}

TEST(Codepage, WhatWindows1250CannotHoldBecomesAQuestionMark) {
  struct row {
    const char* utf8;
    const char* want;
    bool exact;
  } rows[] = {
      {"abc", "abc", true},
      {"\xe4\xb8\xad", "?", false},                  // a Chinese letter
      {"\xf0\x9f\x98\x80x", "?x", false},            // outside the basic plane
      {"\xc5", "?", false},                          // cut short
      {"\xc0\xaf", "??", false},                     // an overlong "/"
      {"\xed\xa0\x80", "?", false},                  // a surrogate
      {"\xe2\x82\xac \xc2\x81", "\x80 \x81", true},  // the euro sign, U+0081
  };
  for (const auto& r : rows) {
    std::string out;
    EXPECT_EQ(from_utf8(r.utf8, out), r.exact) << r.utf8;
    EXPECT_EQ(out, r.want) << r.utf8;
    EXPECT_EQ(from_utf8(r.utf8), r.want) << r.utf8;
  }
}

}  // namespace
}  // namespace hlv
