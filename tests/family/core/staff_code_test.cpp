#include "family/core/staff_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace hlv {
namespace {

// What a code read from a settings file's number becomes: a whole number is a code, whatever
// its sign or size as long as a 64-bit integer holds it; anything else is none.
TEST(StaffCode, MadeFromTheNumbersASettingsFileHolds) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct {
    double number;
    std::optional<std::int64_t> code;
  } cases[] = {
      {12, 12},
      {999999, 999999},
      {0, 0},
      {-0.0, 0},
      {-5, -5},
      {1201.5, std::nullopt},
      {0.25, std::nullopt},
      {-7.75, std::nullopt},
      {1e15, 1'000'000'000'000'000},
      {4611686018427387904.0, 4'611'686'018'427'387'904},  // 2^62
      {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
      {9223372036854775808.0, std::nullopt},  // 2^63
      {1e300, std::nullopt},
      {nan, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    std::optional<staff_code> got = staff_code::of(c.number);
    ASSERT_EQ(got.has_value(), c.code.has_value());
    if (!got) continue;
    EXPECT_EQ(got->number(), *c.code);
    EXPECT_EQ(got->value(), c.number);
    EXPECT_EQ(got->empty(), *c.code == 0);
  }
}

}  // namespace
}  // namespace hlv
