#include "family/files/file_copy.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;

// A copy from another file system than the target's (a memory file system here, a network
// share in a shop) is made byte by byte, and a long list whole.
TEST(FileCopy, FromAnotherFileSystemIsCopiedWhole) {
  test::test_env env;
  std::string tmpl = "/dev/shm/hlv_share_XXXXXX";
  if (!fs::is_directory("/dev/shm") || !::mkdtemp(tmpl.data()))
    GTEST_SKIP() << "no memory file system here";
  const fs::path other = tmpl;
  std::string list;
  for (int i = 0; i < 20000; ++i) list += "zlecenie " + std::to_string(i) + "\r\n";
  write_bytes(other / "zlecenia.txt", list);
  EXPECT_TRUE(copy_fetched(env.rt, other / "zlecenia.txt", env.tmp / "zlecenia.txt"));
  EXPECT_EQ(read_bytes(env.tmp / "zlecenia.txt"), list);
  wait_for_fetched_copies(env.rt);
  EXPECT_EQ(fs::last_write_time(env.tmp / "zlecenia.txt"),
            fs::last_write_time(other / "zlecenia.txt"));
  fs::remove_all(other);
}

// A copy through a temporary name of the caller's (a record sent under its lock) is renamed
// into place only when the caller still says yes; refused, the target keeps the earlier file
// and the temporary name is gone. What a send cut short left under that name is replaced,
// not written into.
TEST(FileCopy, ThroughTheCallersTemporaryOnlyWhenStillAllowed) {
  test::test_env env;
  fs::create_directories(env.tmp / "share");
  const fs::path from = env.tmp / "z_004711.zlc", to = env.tmp / "share/z_004711.zlc",
                 tmp = env.tmp / "share/.z_004711.zlc.lock_tmp";
  write_bytes(from, "record\r\n");
  write_bytes(to, "office copy\r\n");
  write_bytes(tmp, "cut short by an earlier send, longer than the record\r\n");

  auto refused = copy_whole(from, to, {.temporary = &tmp, .before_rename = [] {
                                         return result<>(fail("the lock is gone"));
                                       }});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "the lock is gone");
  EXPECT_EQ(read_bytes(to), "office copy\r\n");
  EXPECT_FALSE(fs::exists(tmp));

  write_bytes(tmp, "cut short by an earlier send, longer than the record\r\n");
  int asked = 0;
  EXPECT_TRUE(copy_whole(from, to, {.temporary = &tmp, .before_rename = [&] {
                                      ++asked;
                                      return ok();
                                    }}));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(read_bytes(to), "record\r\n");
  EXPECT_FALSE(fs::exists(tmp));
}

}  // namespace
}  // namespace hlv
