/*
 * Checks that the firm's address lines are joined into one caption and that a stored console
 * phrase length is taken only when it is usable.
 */
#include "family/program/installation.h"

#include <gtest/gtest.h>

#include <limits>

#include "family/files/mem_file.h"
#include "support/test_env.h"

namespace hlv {
namespace {

TEST(FirmHeader, ThreeTrimmedLinesForACaption) {
  test::test_env env;
  auto& v = env.rt.vars();
  v.set("line_adr1", std::string(" Auto Serwis Kowalski "));
  v.set("line_adr2", std::string("ul. Długa 5 "));
  v.set("line_adr3", std::string("  80-001 Gdańsk"));
  // Three spaces lead, three part the first two lines and two part the last two, so an empty
  // second line leaves five.
  EXPECT_EQ(firm_header(env.rt), "   Auto Serwis Kowalski   ul. Długa 5  80-001 Gdańsk");
  v.set("line_adr2", std::string());
  EXPECT_EQ(firm_header(env.rt), "   Auto Serwis Kowalski     80-001 Gdańsk");
}

TEST(Installation, AConsolePhraseLengthTheFileCannotMeanIsUnknown) {
  // Zero stands for unknown. Negative, huge, infinite and NaN values become 0 too, as a double
  // outside the range of int has no defined conversion.
  const double lengths[] = {7,
                            0,
                            -3,
                            1e300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  const int taken[] = {7, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < std::size(lengths); ++i) {
    SCOPED_TRACE(lengths[i]);
    test::test_env env;
    ASSERT_TRUE(save_mem_values(env.rt, installation_file, {{"inst_kon_dl", lengths[i]}}));
    EXPECT_EQ(load_installation(env.rt).console_phrase_length, taken[i]);
  }
}

}  // namespace
}  // namespace hlv
