// The lock file under hostile conditions: a link in its place, a lock file deleted or
// replaced while locks are held, and one that this user may only read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "family/core/helpers.h"
#include "family/tables/table_errors.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::error_recorder;
using test::make_table;
using test::structure_of;
using test::test_env;
using ::testing::ElementsAre;

TEST(TableLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  test_env env;
  test::write_bytes(env.tmp / "victim.txt", "victim");
  fs::create_symlink(env.tmp / "victim.txt", env.tmp / "kody.lck");
  env.rt.vars().set("glob_err", true);
  {
    error_recorder log(env.rt);
    EXPECT_FALSE(create_table(env.rt, "kody", structure_of("kod C(4)")));
    EXPECT_THAT(log.numbers(), ElementsAre(table_err::access_denied));
  }
  EXPECT_EQ(test::read_bytes(env.tmp / "victim.txt"), "victim");

  // A table made before the link was put there cannot be opened through it either.
  fs::remove(env.tmp / "kody.lck");
  make_table(env, "kody", "kod C(4)");
  env.rt.tables().close_all();
  fs::remove(env.tmp / "kody.lck");
  fs::create_symlink(env.tmp / "victim.txt", env.tmp / "kody.lck");
  EXPECT_EQ(env.rt.tables().open("kody", {}), nullptr);
  EXPECT_EQ(test::read_bytes(env.tmp / "victim.txt"), "victim");
}

// Once the lock file is gone, a program that opens the table next locks a new file and
// cannot see the locks held on the old one. The holder of the old one then gets no lock and
// writes nothing more, so two users never write under the same lock.
TEST(TableLock, AReplacedLockFileHandsOutNoLock) {
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "deleted");
    test_env a;
    table& ta = make_table(a, "kody", "kod C(4), nazwisko C(20)");
    for (const char* k : {"ADAM", "BEAT"}) ta.append({{"kod", std::string(k)}});
    ASSERT_TRUE(ta.go_to(1));
    ASSERT_TRUE(ta.lock_record());
    fs::remove(a.tmp / "kody.lck");
    if (replaced) test::write_bytes(a.tmp / "kody.lck", "");

    test::other_user b(a);
    table& tb = b.open_at("kody", 1);
    EXPECT_TRUE(tb.lock_record());
    EXPECT_TRUE(tb.replace("nazwisko", std::string("Nowak")));

    a.rt.vars().set("glob_err", true);
    error_recorder log(a.rt);
    EXPECT_FALSE(ta.lock_record());  // held before, but no longer worth anything
    EXPECT_FALSE(ta.lock_table());
    EXPECT_FALSE(ta.replace("nazwisko", std::string("Kowal")));
    EXPECT_FALSE(ta.append({{"kod", std::string("CEZA")}}));
    ASSERT_TRUE(ta.go_to(2));
    EXPECT_FALSE(ta.lock_record());
    EXPECT_THAT(log.numbers(), ElementsAre(table_err::file_locked, table_err::file_locked));
    ASSERT_TRUE(tb.go_to(1));
    EXPECT_EQ(rtrim(tb.text("nazwisko")), "Nowak");
  }
}

}  // namespace
}  // namespace hlv
