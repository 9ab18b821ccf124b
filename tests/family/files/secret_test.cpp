#include "family/files/secret.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace hlv {
namespace {

TEST(Secret, ProtectedValueOpensOnlyWithTheUsersKey) {
  test::test_env env;
  std::string clear = "tajne hasło \"x\"";
  auto stored = protect_value(env.rt, clear);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(is_protected(*stored));
  EXPECT_EQ(stored->find("tajne"), std::string::npos);
  EXPECT_EQ(unprotect_value(env.rt, *stored), clear);
  // A second protection of the same value looks different (fresh nonce).
  EXPECT_NE(*protect_value(env.rt, clear), *stored);

  struct stat st {};
  ASSERT_EQ(::stat((env.tmp / "family/keys/values.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  test::test_env stranger;  // another user's family folder, another key
  EXPECT_FALSE(unprotect_value(stranger.rt, *stored));
  std::string tampered = *stored;
  tampered[tampered.size() - 3] ^= 1;
  EXPECT_FALSE(unprotect_value(env.rt, tampered));
}

TEST(Secret, ClearValueIsTakenAsItIs) {
  test::test_env env;
  EXPECT_EQ(unprotect_value(env.rt, "haslo"), "haslo");
  EXPECT_EQ(unprotect_value(env.rt, ""), "");
  auto empty = protect_value(env.rt, "");
  ASSERT_TRUE(empty);
  EXPECT_EQ(unprotect_value(env.rt, *empty), "");
}

}  // namespace
}  // namespace hlv
