// Lookups that find a key exactly and leave the caller's view as it was.
#include "family/tables/table_lookup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/table_fixture.h"

namespace hlv {
namespace {

using ::testing::ElementsAre;

TEST(TableLookup, FindsKeysExactlyAndPutsTheViewBack) {
  test::test_env env;
  table& t = test::make_table(env, "czesci", "kod C(10), nazwa C(20)", {{"kod", "kod"}});
  for (const char* k : {"AB", "ABC", "AB", "B"})
    ASSERT_TRUE(t.append({{"kod", std::string(k)}, {"nazwa", std::string("n") + k}}));
  table& other = test::make_table(env, "inne", "x C(1)");
  env.rt.tables().select(other.area());
  ASSERT_TRUE(t.go_to(4));
  {
    table_lookup l(env.rt, "czesci");
    EXPECT_TRUE(l.find(1, "ABC  "));
    EXPECT_EQ(l.text("nazwa"), "nABC");
    EXPECT_FALSE(l.find(1, "A"));  // only longer keys begin so
    EXPECT_FALSE(l.find(1, ""));
    // Every record of the key, even when the body moves the table away.
    std::vector<long> seen;
    l.for_each(1, "AB", [&](table& c) {
      seen.push_back(c.recno());
      c.go_bottom();
    });
    EXPECT_THAT(seen, ElementsAre(1, 3));
  }
  EXPECT_EQ(t.recno(), 4);
  EXPECT_EQ(t.order(), 0);
  EXPECT_EQ(env.rt.tables().current(), &other);

  t.go_bottom();
  t.skip();
  { EXPECT_TRUE(table_lookup(env.rt, "czesci").find(1, "B")); }
  EXPECT_TRUE(t.eof());
  EXPECT_FALSE(table_lookup(env.rt, "brak").find(1, "B"));
}

}  // namespace
}  // namespace hlv
