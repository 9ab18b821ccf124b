#include "ui/kit/qt_text.h"

#include <gtest/gtest.h>

namespace hlv {
namespace {

// The bytes are those of the code page's table (as iconv -t CP1250 gives them), not of the
// conversion under test; the Latin-1 reading of the same bytes would give other letters.
TEST(QtText, PolishLettersCrossBothWays) {
  const std::string cp1250 =
      "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
  const QString text = QString::fromUtf8("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
  EXPECT_EQ(ui::qs(cp1250), text);
  EXPECT_EQ(ui::cp(text), cp1250);
}

TEST(QtText, WhatTheCodePageCannotHoldBecomesOneQuestionMark) {
  struct {
    const char* typed;  // UTF-8
    std::string cp1250;
  } cases[] = {
      {"€ 5", "\x80 5"},     // the euro sign has a place in the code page
      {"日誌", "??"},        // letters it has no place for
      {"a😀b", "a?b"},        // a character beyond Qt's 16 bits is one character still
      {"\xC3\xBC", "\xFC"},  // ü, on the code page though not a Polish letter
  };
  for (const auto& c : cases) EXPECT_EQ(ui::cp(QString::fromUtf8(c.typed)), c.cp1250) << c.typed;
}

}  // namespace
}  // namespace hlv
