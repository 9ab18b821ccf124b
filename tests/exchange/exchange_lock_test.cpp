// ctest: integration
// The lock of a record in the exchange folder, between two runs (two tablets) on the share
// and on both FTP servers: taken by one alone, given up for one left behind only once it has
// stood unchanged for con_blk seconds, and never taken from its holder by a tablet that saw
// it for a moment or whose sight of it is old.
#include "exchange/exchange_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "exchange/routing.h"
#include "family/net/ftp_client.h"
#include "support/servers.h"
#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::ftp_server_kind;

enum class site { share, pyftpdlib, pure_ftpd };

const char* name_of(site s) {
  return s == site::share ? "share" : s == site::pyftpdlib ? "pyftpdlib" : "pure-ftpd";
}

// Two tablets on one exchange folder, whose disk the test sees as the office would.
struct two_tablets {
  explicit two_tablets(site s) {
    if (s == site::share) {
      folder = share.path();
      for (auto* env : {&a, &b}) {
        env->rt.vars().set("con_lok", 1.0);
        env->rt.vars().set("con_pth", folder.string());
      }
    } else {
      server = std::make_unique<test::own_ftp_server>(
          s == site::pure_ftpd ? ftp_server_kind::pure_ftpd : ftp_server_kind::pyftpdlib);
      folder = server->target().disk;
      for (auto* env : {&a, &b}) test::use_ftp_exchange(env->rt, server->target());
    }
    tag = server ? server->target().tag : "";
    for (auto* env : {&a, &b}) env->rt.vars().set("con_blk", 1.0);
  }
  test::temp_folder share;
  std::unique_ptr<test::own_ftp_server> server;
  fs::path folder;  // the exchange folder on disk
  // The name prefix of this test's files on the server (con_fol ends in it).
  std::string tag;
  test::test_env a, b;
  fs::path lock_folder() const { return folder / (tag + lock_folder_name("z_004711.zlc")); }
  // Folders made and renamed as another tablet makes them: through the server, as its user.
  std::string remote(const std::string& rel) const { return server->target().folder + tag + rel; }
  void make(const std::string& rel) {
    if (!server) {
      fs::create_directories(folder / rel);
      return;
    }
    const test::ftp_target& t = server->target();
    inet_handle open = internet_open(a.rt, "test");
    inet_handle conn = internet_connect(open, t.host, t.user, t.password);
    ASSERT_TRUE(conn);
    std::string path;
    for (std::size_t at = 0; at != std::string::npos;) {
      std::size_t slash = rel.find('/', at);
      path = rel.substr(0, slash);
      ftp_create_directory(conn, remote(path));
      at = slash == std::string::npos ? slash : slash + 1;
    }
    internet_close(open);
  }
  void rename(const std::string& from, const std::string& to) {
    if (!server) {
      fs::rename(folder / from, folder / to);
      return;
    }
    const test::ftp_target& t = server->target();
    inet_handle open = internet_open(a.rt, "test");
    inet_handle conn = internet_connect(open, t.host, t.user, t.password);
    ASSERT_TRUE(conn);
    EXPECT_TRUE(ftp_rename_file(conn, remote(from), remote(to)));
    internet_close(open);
  }
  // What lies in the exchange folder, but for the server's read-only folder.
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (std::string n = fs::relative(e.path(), folder).string(); n != "ro") out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
  }
};

using state = exchange_lock::state;

std::vector<site> sites_here(std::string& skipped) {
  std::vector<site> out{site::share, site::pyftpdlib};
  if (auto why = test::ftp_server_unavailable(ftp_server_kind::pure_ftpd))
    skipped = *why;
  else
    out.push_back(site::pure_ftpd);
  return out;
}

TEST(ExchangeLock, OneTabletAtATimeAndNothingLeftAfter) {
  std::string skipped;
  for (site s : sites_here(skipped)) {
    SCOPED_TRACE(name_of(s));
    two_tablets t(s);
    const std::string record = "z_004711.zlc";
    {
      exchange_step sa(t.a.rt, true);
      exchange_lock first(sa, record);
      ASSERT_EQ(first.result(), state::held);
      EXPECT_TRUE(fs::is_directory(t.lock_folder() / first.token()));
      {
        exchange_step sb(t.b.rt, true);
        exchange_lock second(sb, record, 300);
        EXPECT_EQ(second.result(), state::busy);
      }
      EXPECT_TRUE(first.still_held());
    }
    EXPECT_TRUE(t.entries().empty()) << testing::PrintToString(t.entries());
    exchange_step sb(t.b.rt, true);
    exchange_lock again(sb, record);
    EXPECT_EQ(again.result(), state::held);
  }
  if (!skipped.empty()) std::cout << "pure-ftpd not tried: " << skipped << "\n";
}

// A tablet killed while it held the lock leaves the folder with its token. The others wait
// con_blk seconds of their own clock from when they first saw that token; a token that
// changes meanwhile is another taking, and the count starts again.
TEST(ExchangeLock, LockLeftByADeadTabletGoesAfterItStoodStill) {
  std::string skipped;
  for (site s : sites_here(skipped)) {
    SCOPED_TRACE(name_of(s));
    two_tablets t(s);
    const std::string record = "z_004711.zlc";
    const std::string dead = lock_folder_name("z_004711.zlc");
    t.make(dead + "/tdead_1");
    auto attempt = [&] {
      exchange_step step(t.b.rt, true);
      exchange_lock lock(step, record, 100);
      return lock.result();
    };
    EXPECT_EQ(attempt(), state::busy);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // Another tablet took it anew meanwhile.
    t.rename(dead + "/tdead_1", dead + "/tother_2");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(attempt(), state::busy);  // 1.2 s since the first sight, but a new token
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(attempt(), state::held);
    EXPECT_TRUE(t.entries().empty()) << testing::PrintToString(t.entries());
  }
}

// The holder looks again before it renames its record into place: a lock that another tablet
// took for one left behind is no longer its own, and what that tablet made stays.
TEST(ExchangeLock, HolderSeesThatItsLockWasTaken) {
  std::string skipped;
  for (site s : sites_here(skipped)) {
    SCOPED_TRACE(name_of(s));
    two_tablets t(s);
    exchange_step step(t.a.rt, true);
    exchange_lock lock(step, "z_004711.zlc");
    ASSERT_TRUE(lock.held());
    // As if tablets had found it left behind: gone (moved aside here), and taken anew.
    const std::string name = lock_folder_name("z_004711.zlc");
    t.rename(name, name + ".old_x");
    t.make(name + "/tother_9");
    EXPECT_FALSE(lock.still_held());
    lock.release();
    EXPECT_TRUE(fs::is_directory(t.lock_folder() / "tother_9"));
  }
}

// Between a tablet's listing of a lock it found left behind and its removal, another tablet
// may remove that lock and a third take it anew (the test's server does both right after the
// listing). The lock taken anew is not the one that stood still: it stays, and the tablet
// goes on waiting. Only pyftpdlib, whose test server can step in there.
TEST(ExchangeLock, LockTakenAnewSinceTheListingStays) {
  two_tablets t(site::pyftpdlib);
  const std::string name = t.tag + lock_folder_name("z_004711.zlc");
  t.make(lock_folder_name("z_004711.zlc") + "/tdead_1");
  auto attempt = [&] {
    exchange_step step(t.b.rt, true);
    exchange_lock lock(step, "z_004711.zlc", 100);
    return lock.result();
  };
  EXPECT_EQ(attempt(), state::busy);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // con_blk is 1 s
  const fs::path control = t.folder.parent_path() / ".swap-after-list";
  test::write_bytes(control, fs::relative(t.lock_folder(), t.folder.parent_path()).string() +
                                 " tdead_1 tthird_3");
  EXPECT_EQ(attempt(), state::busy);
  EXPECT_FALSE(fs::exists(control)) << "the server did not step in";
  EXPECT_EQ(t.entries(), (std::vector<std::string>{name, name + "/tthird_3"}));
}

// The lock taken from its holder after the holder's last look and before its rename (the
// test's server swaps the lock's token right after that look's listing): the new holder merged
// without the record and will put its own in place, so the record stays in the outbox.
TEST(ExchangeLock, RecordWaitsWhenItsLockWasTakenBeforeTheRename) {
  two_tablets t(site::pyftpdlib);
  const fs::path outbox = t.a.tmp / "doks_000012" / "z_004711.zlc";
  fs::create_directories(outbox.parent_path());
  test::write_bytes(outbox, "TABLET\r\n");
  exchange_step step(t.a.rt, true);
  exchange_lock lock(step, "z_004711.zlc");
  ASSERT_TRUE(lock.held());
  std::vector<std::string> tokens;
  for (const auto& e : fs::directory_iterator(t.lock_folder()))
    tokens.push_back(e.path().filename().string());
  ASSERT_EQ(tokens.size(), 1u);
  const fs::path control = t.folder.parent_path() / ".swap-after-list";
  test::write_bytes(control, fs::relative(t.lock_folder(), t.folder.parent_path()).string() + " " +
                                 tokens[0] + " tother_9");
  EXPECT_FALSE(send_under_lock(t.a.rt, "z_004711.zlc", 12, lock, step));
  EXPECT_FALSE(fs::exists(control)) << "the server did not step in";
  EXPECT_TRUE(fs::exists(outbox));
  EXPECT_TRUE(fs::is_directory(t.lock_folder() / "tother_9"));
}

// An exchange folder that takes no folder (read-only on the server, missing on the share):
// the lock is refused or the exchange unreachable, and the step says which.
TEST(ExchangeLock, FolderThatTakesNoLock) {
  test::own_ftp_server server;
  test::test_env env;
  test::use_ftp_exchange(env.rt, server.target());
  env.rt.vars().set("con_fol", server.target().folder + server.target().read_only);
  {
    exchange_step step(env.rt, true);
    exchange_lock lock(step, "z_004711.zlc", 100);
    EXPECT_EQ(lock.result(), state::refused);
    EXPECT_FALSE(step.unreachable());
  }
  test::test_env away;
  away.rt.vars().set("con_lok", 1.0);
  away.rt.vars().set("con_pth", (away.tmp / "gone").string());
  exchange_step step(away.rt, true);
  exchange_lock lock(step, "z_004711.zlc", 100);
  EXPECT_EQ(lock.result(), state::unreachable);
  EXPECT_TRUE(step.unreachable());
}

}  // namespace
}  // namespace hlv
