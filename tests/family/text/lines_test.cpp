#include "family/text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hlv {
namespace {

using lines = std::vector<std::string_view>;

TEST(Lines, EachFormatKeepsItsRule) {
  constexpr auto any = line_rule::any_end;
  constexpr auto crlf = line_rule::lf_or_crlf;
  constexpr auto dropped = line_rule::lf_cr_dropped;
  constexpr auto lf = line_rule::lf_only;
  struct {
    std::string_view text;
    line_rule rule;
    lines want;
  } cases[] = {
      {"", any, {}},
      {"", lf, {}},
      {"a\nb", any, {"a", "b"}},
      {"a\nb\n", crlf, {"a", "b"}},
      {"a\r\nb\rc\n\rd", any, {"a", "b", "c", "", "d"}},
      {"\n\n", any, {"", ""}},
      {"\r\r\n\r", any, {"", "", ""}},
      // A lone CR: a line end, a character of the line, or dropped where it closes a line.
      {"a\rb\r\nc\r", crlf, {"a\rb", "c\r"}},
      {"a\rb\r\nc\r", dropped, {"a\rb", "c"}},
      {"a\rb\r\nc\r", lf, {"a\rb\r", "c\r"}},
      {"a\r\r\n", crlf, {"a"}},
      {"a\r\r\r\nb\r", crlf, {"a", "b\r"}},
      {"a\r\r\n", dropped, {"a\r"}},
      {"\n", lf, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_lines(c.text, c.rule), c.want)
        << testing::PrintToString(std::string(c.text)) << " rule " << static_cast<int>(c.rule);
  }
}

TEST(Lines, TellsALineCutByTheEndOfTheText) {
  line_splitter s("ab\r\ncd", line_rule::any_end);
  EXPECT_EQ(s.next(), "ab");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.next(), "cd");
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.next(), std::nullopt);
}

TEST(Lines, ManyCrsBeforeOneLfReadInLinearTime) {
  // Looking for the next LF afresh at every CR would read this text 400 000 times.
  std::string text(400000, '\r');
  text += "x\n";
  std::size_t n = 0;
  for_each_line(text, line_rule::any_end, [&](std::string_view) { ++n; });
  EXPECT_EQ(n, 400001u);
}

}  // namespace
}  // namespace hlv
