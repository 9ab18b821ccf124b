/*
 * Protects values with a key kept in the family folder and opens them again. protect_value and
 * unprotect_value both depend on that key file, and both check who owns or may change it and the
 * folders above it. A value that was never protected passes through unprotect_value unchanged, so
 * settings may hold both kinds. Each refusal is a failure whose message names the reason.
 */
#include "family/files/secret.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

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
  auto opened = unprotect_value(env.rt, *stored);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, clear);
  // A second protection of the same value looks different (fresh nonce).
  auto again = protect_value(env.rt, clear);
  ASSERT_TRUE(again);
  EXPECT_NE(*again, *stored);

  struct stat st {};
  // The key file must exist once a value has been protected, readable and writable by its owner
  // only. The mask drops the file type bits from the mode before the comparison.
  ASSERT_EQ(::stat((env.tmp / "family/keys/values.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  test::test_env stranger;  // another user's family folder, another key
  EXPECT_FALSE(unprotect_value(stranger.rt, *stored));
  std::string tampered = *stored;
  // One changed bit must make the whole value fail to open, rather than open as a different text.
  tampered[tampered.size() - 3] ^= 1;
  EXPECT_FALSE(unprotect_value(env.rt, tampered));
}

TEST(Secret, ClearValueIsTakenAsItIs) {
  test::test_env env;
  // A text without the protected form is returned as it is, the empty one included. An empty value
  // that was protected is a different case, checked below: it must open to empty again.
  for (std::string_view stored : {"haslo", ""}) {
    auto taken = unprotect_value(env.rt, stored);
    ASSERT_TRUE(taken) << stored;
    EXPECT_EQ(*taken, stored);
  }
  auto empty = protect_value(env.rt, "");
  ASSERT_TRUE(empty);
  auto opened = unprotect_value(env.rt, *empty);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, "");
}

// A key or a folder on its path that another user owns or may change is refused, for reading
// and for protecting, with a message that says which; so is a key that is no plain file.
TEST(Secret, KeyThatOthersControlIsRefused) {
  namespace fs = std::filesystem;
  const uid_t other = 65534;
  // One way to spoil the key: spoil gets the family folder and changes it, and message is a part
  // of the error expected afterwards.
  struct row {
    const char* what;
    std::function<void(const fs::path& family)> spoil;
    const char* message;
  } rows[] = {
      {"key open to others",
       [](const fs::path& f) { fs::permissions(f / "keys/values.key", fs::perms(0644)); },
       "jest dostępny dla innych użytkowników"},
      {"key of another user",
       [&](const fs::path& f) { ASSERT_EQ(::chown((f / "keys/values.key").c_str(), other, 0), 0); },
       "należy do innego użytkownika"},
      {"keys folder others may write",
       [](const fs::path& f) { fs::permissions(f / "keys", fs::perms(0777)); },
       "jest dostępny dla innych użytkowników"},
      {"family folder others may write",
       [](const fs::path& f) { fs::permissions(f, fs::perms(0777)); },
       "jest dostępny dla innych użytkowników"},
      {"family folder of another user",
       [&](const fs::path& f) { ASSERT_EQ(::chown(f.c_str(), other, 0), 0); },
       "należy do innego użytkownika"},
      {"key through a link",
       [](const fs::path& f) {
         // The link leads to the same good key in the same folder, so the only thing wrong is that
         // values.key is a link.
         fs::rename(f / "keys/values.key", f / "keys/real.key");
         fs::create_symlink("real.key", f / "keys/values.key");
       },
       "nie mogę odczytać klucza"},
      {"key that is a folder",
       [](const fs::path& f) {
         // A folder can't be created under the name while the key file still has it.
         fs::remove(f / "keys/values.key");
         fs::create_directory(f / "keys/values.key");
       },
       "nie jest plikiem"},
      {"no key", [](const fs::path& f) { fs::remove(f / "keys/values.key"); }, "brak klucza"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Only root may give a file to another user; others skip those rows.
    if (::geteuid() != 0 && std::string_view(r.message) == "należy do innego użytkownika") continue;
    test::test_env env;
    // Protecting comes first, so that the key and its folder are there to be spoiled and there is
    // a good value to open.
    auto stored = protect_value(env.rt, "hasło");
    ASSERT_TRUE(stored);
    // Each row has its own environment, so one row's damage doesn't reach the next.
    r.spoil(env.rt.family_folder());
    auto opened = unprotect_value(env.rt, *stored);
    EXPECT_FALSE(opened);
    const std::string& error = opened.error().message;
    EXPECT_NE(error.find(r.message), std::string::npos) << error;
    // For the missing key only opening is expected to fail; the other rows must refuse to protect
    // as well, with the same reason.
    if (std::string_view(r.message) != "brak klucza") {
      auto again = protect_value(env.rt, "hasło");
      EXPECT_FALSE(again);
      EXPECT_NE(again.error().message.find(r.message), std::string::npos) << again.error().message;
    }
  }
}

TEST(Secret, NoFamilyFolderNoKey) {
  test::test_env env;
  // With an empty folder path there is no place for a key, so protecting fails and the message
  // points the user to HOME.
  env.rt.set_family_folder({});
  auto stored = protect_value(env.rt, "hasło");
  EXPECT_FALSE(stored);
  EXPECT_NE(stored.error().message.find("HOME"), std::string::npos) << stored.error().message;
}

}  // namespace
}  // namespace hlv
