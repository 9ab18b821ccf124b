/*
 * Checks how numbers are read from the start of a text, as a double by val and as a whole number
 * by val_whole. Neither reports an error: text without a leading number gives 0, and whatever
 * follows the number is ignored.
 */
#include "family/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace hlv {
namespace {

// Blanks before the number are skipped but a tab is not, and a sign must touch its digits.
// Exponents, decimal commas and hexadecimal are not read: 1e5 is 1, 12,5 is 12 and 0x10 is 0. The
// text is a string_view so that one case can hold a zero byte, which ends the number.
TEST(Val, TheLeadingNumberOfAText) {
  constexpr double most = std::numeric_limits<double>::max();
  struct {
    std::string_view text;
    double want;
  } cases[] = {{"", 0},
               {"   ", 0},
               {" 75", 75},
               {"-1", -1},
               {"+8", 8},
               {"- 5", 0},
               {"\t5", 0},
               {" \t5", 0},
               {"TAK", 0},
               {"12 34", 12},
               {"12.5", 12.5},
               {"12.5.3", 12.5},
               {".5", 0.5},
               {"-.5", -0.5},
               {"5.", 5},
               {".", 0},
               {"-", 0},
               {"0.3", 0.3},
               {"1e5", 1},
               {"12,5", 12},
               {"0x10", 0},
               {"42km", 42},
               {"007", 7},
               {std::string_view("9\0"
                                 "9",
                                 3),
                9},
               {"123456789012345678901234567890", 123456789012345678901234567890.0},
               {"-0.000000000000000000000000000001", -1e-30}};
  for (auto c : cases) EXPECT_EQ(val(c.text), c.want) << c.text;

  // Beyond the doubles: the largest one of the sign, never infinity; too small to tell from
  // zero is zero.
  const std::string huge = "1" + std::string(400, '0');
  EXPECT_EQ(val(huge), most);
  EXPECT_EQ(val("-" + huge + ".5"), -most);
  EXPECT_EQ(val("0." + std::string(400, '0') + "1"), 0);
}

// The fraction is cut off, not rounded, so 12.5 gives 12. Numbers too large stop at the limits.
// The lower one is -INT64_MAX and not INT64_MIN, so a result can be negated without overflow.
TEST(ValWhole, TheWholePartOfTheLeadingNumber) {
  struct {
    std::string_view text;
    std::int64_t n;
  } cases[] = {{" 75", 75},
               {"-1", -1},
               {"TAK", 0},
               {"12 34", 12},
               {"", 0},
               {"   ", 0},
               {"+8", 8},
               {"- 5", 0},
               {"007", 7},
               {"12.5", 12},
               {"42km", 42},
               {"99999999999999999999999", INT64_MAX},
               {"-99999999999999999999", -INT64_MAX}};
  for (auto c : cases) EXPECT_EQ(val_whole(c.text), c.n) << c.text;
}

}  // namespace
}  // namespace hlv
