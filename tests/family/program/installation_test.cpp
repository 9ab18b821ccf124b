#include "family/program/installation.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace hlv {
namespace {

TEST(FirmHeader, ThreeTrimmedLinesForACaption) {
  test::test_env env;
  auto& v = env.rt.vars();
  v.set("line_adr1", std::string(" Auto Serwis Kowalski "));
  v.set("line_adr2", std::string("ul. Długa 5 "));
  v.set("line_adr3", std::string("  80-001 Gdańsk"));
  EXPECT_EQ(firm_header(env.rt), "   Auto Serwis Kowalski   ul. Długa 5  80-001 Gdańsk");
  v.set("line_adr2", std::string());
  EXPECT_EQ(firm_header(env.rt), "   Auto Serwis Kowalski     80-001 Gdańsk");
}

}  // namespace
}  // namespace hlv
