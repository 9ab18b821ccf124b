// ctest: integration
#include "family/net/internet.h"
#include "family/files/files.h"
#include "family/net/ftp_client.h"
#include "family/net/http_client.h"
#include "family/net/net_options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fnmatch.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/message_matcher.h"
#include "support/servers.h"
#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;

// Time-outs short enough that a silent or stalling server does not hold the test up. Only the
// tests that meet one set them: a real server (HLV_TEST_FTP) may take seconds to log in.
void short_timeouts(runtime& rt) {
  rt.vars().set("net_connect_timeout", 2.0);
  rt.vars().set("net_response_timeout", 3.0);
  rt.vars().set("net_low_speed_time", 2.0);
}

const char* const failed = "Nic z tego...";

struct FtpRoutines : ::testing::Test {
  test::test_env env;
  test::test_ftp server;
  const test::ftp_target& ftp = server.target();

  void TearDown() override {
    EXPECT_EQ(open_internet_handles(), 0u) << "a handle was left open";
    EXPECT_EQ(env.rt.vars().number("hopen"), 0);
    EXPECT_EQ(env.rt.vars().number("hftpsession"), 0);
  }
  std::string remote(std::string_view name) const {
    return ftp.folder + ftp.tag + std::string(name);
  }
  bool put(std::string_view local, std::string_view name, int type = transfer_text) {
    return FtpPut(env.rt, ftp.host, ftp.user, ftp.password, local, remote(name), type);
  }
  bool get(std::string_view name, std::string_view local, int type = transfer_text) {
    return FtpGet(env.rt, ftp.host, ftp.user, ftp.password, remote(name), local, type);
  }
  bool del(std::string_view name) {
    return FptDelete(env.rt, ftp.host, ftp.user, ftp.password, remote(name));
  }
  std::vector<std::string> notice_texts() const {
    std::vector<std::string> out;
    for (const auto& n : env.ui.notices()) out.push_back(n.text);
    return out;
  }
};

TEST_F(FtpRoutines, PutGetDeleteWithTheirNotices) {
  fs::create_directory(env.tmp / "doks_000012");
  write_bytes(env.tmp / "doks_000012" / "z_004711.zlc", "rekord\r\nC_SUM=1\r\n");
  ASSERT_TRUE(put("doks_000012\\z_004711.zlc", "z_004711.zlc"));
  auto n = env.ui.notices();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].text, "transfer danych, czekaj....");
  EXPECT_EQ(n[0].timeout_ms, 0);
  EXPECT_EQ(n[1].text, "doks_000012\\z_004711.zlc transfer zakończony.");
  EXPECT_EQ(n[1].timeout_ms, 2000);
  EXPECT_TRUE(n[1].wait);
  if (!ftp.disk.empty()) {
    EXPECT_TRUE(fs::exists(ftp.disk / (ftp.tag + "z_004711.zlc")));
  }

  env.ui.clear();
  ASSERT_TRUE(get("z_004711.zlc", "copy.zlc"));
  EXPECT_EQ(read_bytes(env.tmp / "copy.zlc"), "rekord\r\nC_SUM=1\r\n");
  n = env.ui.notices();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].text, "Transfer pliku: " + remote("z_004711.zlc") + " do: copy.zlc...");
  EXPECT_EQ(n[0].timeout_ms, 0);
  EXPECT_EQ(n[1].text, "Gotowe...");
  EXPECT_EQ(n[1].timeout_ms, 1000);

  EXPECT_TRUE(del("z_004711.zlc"));
  EXPECT_FALSE(del("z_004711.zlc"));
  EXPECT_TRUE(env.ui.messages().empty());
  if (!ftp.disk.empty()) {
    EXPECT_FALSE(fs::exists(ftp.disk / (ftp.tag + "z_004711.zlc")));
  }
}

// The routines connect for one operation each; a row of them, as a card's opening makes,
// logs in once. The kept login serves only the same login: another password logs in (and is
// refused) of its own.
TEST_F(FtpRoutines, RoutinesInARowLogInOnce) {
  write_bytes(env.tmp / "a.txt", "a\r\n");
  ASSERT_TRUE(ftp_close_kept_logins());
  std::size_t before = ftp_logins();
  ASSERT_TRUE(put("a.txt", "a.txt"));
  ASSERT_TRUE(get("a.txt", "b.txt"));
  ASSERT_TRUE(put("b.txt", "b.txt"));
  EXPECT_TRUE(FtpCreateDir(env.rt, ftp.host, ftp.user, ftp.password, remote("kept")));
  ASSERT_TRUE(del("a.txt"));
  ASSERT_TRUE(del("b.txt"));
  EXPECT_EQ(ftp_logins() - before, 1u);
  EXPECT_EQ(read_bytes(env.tmp / "b.txt"), "a\r\n");
  env.ui.clear();
  EXPECT_FALSE(FtpGet(env.rt, ftp.host, ftp.user, ftp.password + "x", remote("a.txt"), "c.txt",
                      transfer_text));
  EXPECT_FALSE(fs::exists(env.tmp / "c.txt"));
  EXPECT_EQ(ftp_logins() - before, 1u);  // a refused login is no login
  // Once closed, the next routine logs in again.
  ASSERT_TRUE(ftp_close_kept_logins());
  ASSERT_TRUE(put("a.txt", "a.txt"));
  EXPECT_TRUE(del("a.txt"));
  EXPECT_EQ(ftp_logins() - before, 2u);
}

// Names of files in a folder other than `keep`: what a failed fetch must not leave behind.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(FtpRoutines, FailedFetchKeepsTheEarlierCopy) {
  write_bytes(env.tmp / "zlecenia.txt", "earlier list\r\n");
  EXPECT_FALSE(get("no_such_file.txt", "zlecenia.txt"));
  EXPECT_EQ(read_bytes(env.tmp / "zlecenia.txt"), "earlier list\r\n");
  auto n = env.ui.notices();
  ASSERT_FALSE(n.empty());
  EXPECT_EQ(n.back().text, "Nie można pobrać wskazanego pliku...");
  EXPECT_EQ(n.back().timeout_ms, 2000);
  EXPECT_TRUE(env.ui.messages().empty());
  // A fetch into a folder that does not exist fails the same way.
  EXPECT_FALSE(get("no_such_file.txt", "doks_000099\\zlecenia.txt"));
  EXPECT_EQ(entries(env.tmp.path()), (std::vector<std::string>{"family", "zlecenia.txt"}));
}

TEST_F(FtpRoutines, ExistingLocalFileIsReplaced) {
  write_bytes(env.tmp / "new.txt", "new\r\n");
  ASSERT_TRUE(put("new.txt", "list.txt"));
  write_bytes(env.tmp / "list.txt", "a much longer earlier copy\r\n");
  ASSERT_TRUE(get("list.txt", "list.txt"));
  EXPECT_EQ(read_bytes(env.tmp / "list.txt"), "new\r\n");
  EXPECT_TRUE(del("list.txt"));
}

TEST_F(FtpRoutines, TextAndBinaryTransfers) {
  // Text goes as an ASCII transfer: the server stores it with its own line ends and hands
  // back CR LF; our side changes no byte.
  const std::string text = "Pchła;Szachrajka\r\n0001;000012\r\n";
  write_bytes(env.tmp / "t.txt", text);
  ASSERT_TRUE(put("t.txt", "t.txt", transfer_text));
  if (!ftp.disk.empty()) {
    EXPECT_EQ(read_bytes(ftp.disk / (ftp.tag + "t.txt")), "Pchła;Szachrajka\n0001;000012\n");
  }
  ASSERT_TRUE(get("t.txt", "t_back.txt", transfer_text));
  EXPECT_EQ(read_bytes(env.tmp / "t_back.txt"), text);

  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\r\r\n\n";
  write_bytes(env.tmp / "b.bin", bytes);
  ASSERT_TRUE(put("b.bin", "b.bin", transfer_binary));
  if (!ftp.disk.empty()) {
    EXPECT_EQ(read_bytes(ftp.disk / (ftp.tag + "b.bin")), bytes);
  }
  ASSERT_TRUE(get("b.bin", "b_back.bin", transfer_binary));
  EXPECT_EQ(read_bytes(env.tmp / "b_back.bin"), bytes);
  EXPECT_TRUE(del("t.txt"));
  EXPECT_TRUE(del("b.bin"));
}

TEST_F(FtpRoutines, PolishFileNamesGoAsWindows1250Bytes) {
  const std::string name = "zażółć.zlc";
  ASSERT_EQ(name.size(), 10u);  // one byte a letter
  write_bytes(env.tmp / "local.zlc", "x\r\n");
  ASSERT_TRUE(put("local.zlc", name));
  if (!ftp.disk.empty()) {
    EXPECT_TRUE(fs::exists(ftp.disk / (ftp.tag + name)));
  }
  ASSERT_TRUE(get(name, "back.zlc"));
  EXPECT_TRUE(del(name));
}

TEST_F(FtpRoutines, AbsoluteAndRelativeRemoteNames) {
  // The same file named from the root and from the login folder.
  inet_handle open = internet_open(env.rt, "test");
  inet_handle conn = internet_connect(open, ftp.host, ftp.user, ftp.password);
  auto login = ftp_get_current_directory(conn);
  internet_close(conn);
  internet_close(open);
  ASSERT_TRUE(login);
  std::string absolute = *login + (login->ends_with("/") ? "" : "/") + remote("abs.txt");
  ASSERT_EQ(absolute.front(), '/');
  write_bytes(env.tmp / "a.txt", "a\r\n");
  ASSERT_TRUE(FtpPut(env.rt, ftp.host, ftp.user, ftp.password, "a.txt", absolute, 1));
  if (!ftp.disk.empty()) {
    EXPECT_TRUE(fs::exists(ftp.disk / (ftp.tag + "abs.txt")));
  }
  ASSERT_TRUE(get("abs.txt", "b.txt"));
  EXPECT_EQ(read_bytes(env.tmp / "b.txt"), "a\r\n");
  EXPECT_TRUE(FptDelete(env.rt, ftp.host, ftp.user, ftp.password, absolute));
  EXPECT_FALSE(del("abs.txt"));
}

TEST_F(FtpRoutines, HostWithBlanksIsTrimmedOnlyByGetAndPut) {
  std::string padded = "  " + ftp.host + "  ";
  write_bytes(env.tmp / "a.txt", "a\r\n");
  EXPECT_TRUE(FtpPut(env.rt, padded, " " + ftp.user + " ", ftp.password, " a.txt ",
                     " " + remote("a.txt") + " ", 1));
  EXPECT_TRUE(FtpGet(env.rt, padded, ftp.user, ftp.password, remote("a.txt"), "b.txt", 1));
  EXPECT_FALSE(FptDelete(env.rt, padded, ftp.user, ftp.password, remote("a.txt")));
  env.ui.clear();
  EXPECT_FALSE(connect2ftp(env.rt, padded, ftp.user, ftp.password));
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = "Brak dostępu do serwera: " + padded}));
  EXPECT_TRUE(del("a.txt"));
}

TEST_F(FtpRoutines, ConnectTwoFtpLeavesBothHandlesOpen) {
  ASSERT_TRUE(connect2ftp(env.rt, ftp.host, ftp.user, ftp.password));
  auto open = static_cast<inet_handle>(env.rt.vars().number("hopen"));
  auto session = static_cast<inet_handle>(env.rt.vars().number("hftpsession"));
  EXPECT_NE(open, 0u);
  EXPECT_NE(session, 0u);
  EXPECT_EQ(open_internet_handles(), 2u);
  close_ftp_handles(env.rt);
  // Each was closed once; a second close finds nothing.
  EXPECT_FALSE(internet_close(session));
  EXPECT_FALSE(internet_close(open));
  EXPECT_TRUE(env.ui.events().empty());
}

TEST_F(FtpRoutines, CreateDirTwiceAndUseIt) {
  EXPECT_TRUE(FtpCreateDir(env.rt, ftp.host, ftp.user, ftp.password, remote("new_folder")));
  EXPECT_TRUE(FtpCreateDir(env.rt, ftp.host, ftp.user, ftp.password, remote("new_folder")));
  EXPECT_TRUE(env.ui.events().empty());
  if (!ftp.disk.empty()) {
    EXPECT_TRUE(fs::is_directory(ftp.disk / (ftp.tag + "new_folder")));
  }
  // A folder is no file to fetch, with or without its "/".
  EXPECT_FALSE(get("new_folder/", "x.txt"));
  EXPECT_FALSE(get("new_folder", "x.txt"));
  EXPECT_FALSE(fs::exists(env.tmp / "x.txt"));
  write_bytes(env.tmp / "a.txt", "a\r\n");
  EXPECT_TRUE(put("a.txt", "new_folder/a.txt"));
  EXPECT_TRUE(del("new_folder/a.txt"));
}

// Servers that refuse, are not there or do not answer: each routine's own message, and no
// routine waits long. The time-outs of the fixture keep a silent server to seconds.
TEST_F(FtpRoutines, WrongPasswordNoServerAndSilentServer) {
  short_timeouts(env.rt);
  test::silent_listener silent;
  struct row {
    const char* what;
    std::string host, password;
  } rows[] = {
      {"wrong password", ftp.host, ftp.password + "x"},
      {"nothing on the port", "127.0.0.1:" + std::to_string(test::free_loopback_port()),
       ftp.password},
      {"server that never answers", "127.0.0.1:" + std::to_string(silent.port()), ftp.password},
      {"not a plain host", ftp.host + "/x", ftp.password},
  };
  write_bytes(env.tmp / "a.txt", "a\r\n");
  write_bytes(env.tmp / "keep.txt", "kept\r\n");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    env.ui.clear();
    EXPECT_FALSE(FtpGet(env.rt, r.host, ftp.user, r.password, remote("a.txt"), "keep.txt", 1));
    EXPECT_FALSE(FtpPut(env.rt, r.host, ftp.user, r.password, "a.txt", remote("a.txt"), 1));
    EXPECT_FALSE(FptDelete(env.rt, r.host, ftp.user, r.password, remote("a.txt")));
    EXPECT_TRUE(FtpCreateDir(env.rt, r.host, ftp.user, r.password, remote("d")));
    auto m = env.ui.messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_THAT(m[0], test::is_message({.text = "Brak połączenia z serwerem: " + r.host}));
    EXPECT_THAT(m[1], test::is_message({.text = "Brak dostępu do serwera: " + r.host}));
    EXPECT_THAT(m[2], test::is_message({.text = "Brak dostępu do serwera FTP..."}));
    for (const auto& x : m) {
      EXPECT_THAT(x,
                  test::is_message({.title = failed, .buttons = buttons::ok, .timeout_ms = 4000}));
    }
    EXPECT_TRUE(env.ui.notices().empty());
    EXPECT_EQ(read_bytes(env.tmp / "keep.txt"), "kept\r\n");
  }
}

TEST_F(FtpRoutines, PutIntoAFolderTheUserMayNotWrite) {
  test::own_ftp_server own;
  const auto& t = own.target();
  write_bytes(env.tmp / "a.txt", "a\r\n");
  EXPECT_FALSE(
      FtpPut(env.rt, t.host, t.user, t.password, "a.txt", t.folder + t.read_only + "a.txt", 1));
  EXPECT_TRUE(env.ui.messages().empty());
  auto n = notice_texts();
  EXPECT_EQ(n, (std::vector<std::string>{"transfer danych, czekaj...."}));
  EXPECT_FALSE(fs::exists(t.disk / t.read_only / "a.txt"));
  // Nor may it create a folder there, which FtpCreateDir does not count as failure.
  EXPECT_TRUE(FtpCreateDir(env.rt, t.host, t.user, t.password, t.folder + t.read_only + "sub"));
  EXPECT_FALSE(fs::exists(t.disk / t.read_only / "sub"));
  // Nor delete what is there.
  write_bytes(t.disk / t.read_only / "b.txt", "b");
  EXPECT_FALSE(FptDelete(env.rt, t.host, t.user, t.password, t.folder + t.read_only + "b.txt"));
  EXPECT_TRUE(fs::exists(t.disk / t.read_only / "b.txt"));
}

// A server that stalls or goes away in the middle of a transfer: the fetch fails in about
// the low-speed time, and the earlier copy stays as it was with nothing left beside it.
TEST_F(FtpRoutines, ServerStallingOrDyingInTheMiddleOfAFetch) {
  short_timeouts(env.rt);
  for (const char* fault : {"stall", "die"}) {
    SCOPED_TRACE(fault);
    test::own_ftp_server own;
    const auto& t = own.target();
    write_bytes(t.disk / (std::string("big.") + fault), std::string(200000, 'x'));
    write_bytes(env.tmp / "big.txt", "earlier\r\n");
    env.ui.clear();
    EXPECT_FALSE(
        FtpGet(env.rt, t.host, t.user, t.password, t.folder + "big." + fault, "big.txt", 2));
    EXPECT_TRUE(read_bytes(env.tmp / "big.txt") == "earlier\r\n");
    EXPECT_EQ(notice_texts().back(), "Nie można pobrać wskazanego pliku...");
    EXPECT_EQ(entries(env.tmp.path()), (std::vector<std::string>{"big.txt", "family"}));
  }
}

TEST_F(FtpRoutines, ServerStoppedBetweenTwoOperations) {
  test::own_ftp_server own;
  const auto& t = own.target();
  write_bytes(env.tmp / "a.txt", "a\r\n");
  ASSERT_TRUE(FtpPut(env.rt, t.host, t.user, t.password, "a.txt", t.folder + "a.txt", 1));
  own.stop();
  env.ui.clear();
  EXPECT_FALSE(FtpPut(env.rt, t.host, t.user, t.password, "a.txt", t.folder + "a.txt", 1));
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = "Brak dostępu do serwera: " + t.host}));
}

// A small tree on the server: tree/a.txt, tree/B.ZLC, tree/sub/c.txt, tree/sub/deeper/d.zlc
// and the empty tree/sub2.
struct FtpTree : FtpRoutines {
  void SetUp() override {
    for (const char* f : {"tree", "tree/sub", "tree/sub/deeper", "tree/sub2"})
      ASSERT_TRUE(FtpCreateDir(env.rt, ftp.host, ftp.user, ftp.password, remote(f)));
    write_bytes(env.tmp / "three.txt", "abc");
    write_bytes(env.tmp / "five.txt", "abcde");
    for (const char* f : {"tree/a.txt", "tree/sub/c.txt"}) ASSERT_TRUE(put("three.txt", f, 2));
    for (const char* f : {"tree/B.ZLC", "tree/sub/deeper/d.zlc"})
      ASSERT_TRUE(put("five.txt", f, 2));
    env.ui.clear();
  }
  void TearDown() override {
    for (const char* f : {"tree/a.txt", "tree/sub/c.txt", "tree/B.ZLC", "tree/sub/deeper/d.zlc"})
      del(f);
    FtpRoutines::TearDown();
  }
  // A row as "folder/name" below the tree, with what the walk says of it.
  std::string key(const TftpDir::row& r) const {
    std::string where = r.fdir.substr(r.fdir.find(ftp.tag + "tree/") + ftp.tag.size() + 5);
    return where + r.fpath +
           (r.isfile ? " " + std::to_string(static_cast<long>(r.filesize)) : "/") +
           (r.processed ? "" : " unprocessed") + (r.accesserr ? " accesserr" : "");
  }
  std::vector<std::string> keys(const TftpDir& d) const {
    std::vector<std::string> out;
    for (const auto& r : d.csResult) out.push_back(key(r));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(FtpTree, ScanFilesWalksEveryFolderBelowTheStart) {
  auto d = TftpDir::create(env.rt, ftp.host, ftp.user, ftp.password, remote("tree/"));
  ASSERT_TRUE(d);
  EXPECT_EQ(static_cast<inet_handle>(env.rt.vars().number("osession")), d->hconnect);
  d->ScanFiles();
  EXPECT_EQ(keys(*d), (std::vector<std::string>{"B.ZLC 5", "a.txt 3", "sub/", "sub/c.txt 3",
                                                "sub/deeper/", "sub/deeper/d.zlc 5", "sub2/"}));
  for (const auto& r : d->csResult) {
    EXPECT_EQ(r.fileattr, r.isfile ? 128u : 16u);
    if (r.fpath == "sub") {
      EXPECT_EQ(r.filecount, 1u);
      EXPECT_EQ(r.dircount, 1u);
      EXPECT_EQ(r.filesize, 3);
    }
  }
  EXPECT_TRUE(env.ui.events().empty());
  d.reset();
  EXPECT_EQ(env.rt.vars().number("osession"), 0);
}

TEST_F(FtpTree, PatternIgnoresLetterCase) {
  auto d = TftpDir::create(env.rt, ftp.host, ftp.user, ftp.password, remote("tree/"), "*.zlc");
  ASSERT_TRUE(d);
  d->ScanFiles();
  // Folders do not match the pattern, so the walk stays in the starting folder.
  EXPECT_EQ(keys(*d), (std::vector<std::string>{"B.ZLC 5"}));
}

TEST_F(FtpTree, NextNodeEntersFoldersAndDownloadsFetchesFromThere) {
  auto d = TftpDir::create(env.rt, ftp.host, ftp.user, ftp.password, remote("tree/sub/"));
  ASSERT_TRUE(d);
  d->EnumFiles();
  EXPECT_EQ(keys(*d), (std::vector<std::string>{"sub/c.txt 3", "sub/deeper/ unprocessed"}));
  EXPECT_EQ(d->NextNode(), 1);
  EXPECT_TRUE(d->current_folder().ends_with("/sub/deeper")) << d->current_folder();
  downloads(env.rt, "d.zlc", "got_");
  EXPECT_TRUE(env.rt.vars().logical("llsuccess"));
  EXPECT_EQ(read_bytes(env.tmp / "got_d.zlc"), "abcde");
  downloads(env.rt, "c.txt", "got_");
  EXPECT_FALSE(env.rt.vars().logical("llsuccess"));
  EXPECT_EQ(d->NextNode(), -1);
  EXPECT_TRUE(env.ui.events().empty());
}

TEST_F(FtpTree, FolderThatCannotBeEnteredIsMarked) {
  if (ftp.disk.empty()) GTEST_SKIP() << "needs to remove a folder behind the server's back";
  auto d = TftpDir::create(env.rt, ftp.host, ftp.user, ftp.password, remote("tree/"));
  ASSERT_TRUE(d);
  d->EnumFiles();
  fs::remove_all(ftp.disk / (ftp.tag + "tree") / "sub2");
  int entered = 0, refused = 0;
  for (int r; (r = d->NextNode()) != -1;) {
    if (r == 1) {
      ++entered;
      d->EnumFiles();
    } else {
      ++refused;
    }
  }
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(keys(*d),
            (std::vector<std::string>{"B.ZLC 5", "a.txt 3", "sub/", "sub/c.txt 3", "sub/deeper/",
                                      "sub/deeper/d.zlc 5", "sub2/ accesserr"}));
}

// An FTP server that lies in its listings (pyftpdlib, our own rules for LIST, CWD and RETR):
//   names    a listing of names that climb out of a folder, and one plain file
//   endless  every folder holds two folders, without end
//   huge     a listing that never ends
// Every file it sends holds "hostile". It ends by itself after a minute.
std::unique_ptr<test::server_process> lying_ftp_server(const fs::path& root, const char* mode) {
  static const char* const script = R"(
import sys, threading, os, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, mode = sys.argv[1], sys.argv[2]
def line(kind, name):
    return ("%s 1 u g 7 Jan 01 00:00 %s\r\n" % ("drwxr-xr-x" if kind == "d" else "-rw-r--r--", name)).encode()
class Endless:
    def __init__(self):
        self.end = time.time() + 60
    def more(self):
        return line("f", "f.txt") * 2000 if time.time() < self.end else b""
class Lying(FTPHandler):
    def ftp_LIST(self, path):
        if mode == "names":
            data = b"".join(line("f", n) for n in
                ["ok.txt", "../up.txt", "..\\win.txt", "c:drive.txt", "a/b.txt", "/abs.txt"])
            data += line("d", "../../climb") + line("d", "sub/deeper")
        elif mode == "endless":
            data = line("d", "l") + line("d", "r")
        else:
            return self.push_dtp_data(Endless(), isproducer=True, cmd="LIST")
        self.push_dtp_data(data, isproducer=False, cmd="LIST")
    def ftp_CWD(self, path):
        self.respond("250 ok")
    def ftp_RETR(self, file):
        self.push_dtp_data(b"hostile\r\n", isproducer=False, cmd="RETR")
auth = DummyAuthorizer()
auth.add_user("u", "p", root, perm="elr")
Lying.authorizer = auth
server = FTPServer(("127.0.0.1", 0), Lying)
print("port", server.address[1], flush=True)
threading.Timer(60, lambda: os._exit(0)).start()
server.serve_forever()
)";
  return std::make_unique<test::server_process>(
      std::vector<std::string>{test::python_with("pyftpdlib"), "-c", script, root.string(), mode});
}

struct LyingFtp : ::testing::Test {
  test::test_env env;
  test::temp_folder root;
  std::unique_ptr<test::server_process> server;
  std::unique_ptr<TftpDir> open(const char* mode) {
    server = lying_ftp_server(root.path(), mode);
    short_timeouts(env.rt);
    return TftpDir::create(env.rt, "127.0.0.1:" + std::to_string(server->port()), "u", "p");
  }
};

// Names from a server follow the rule of every name from a server: only plain file names are
// listed and fetched, so nothing lands outside the destination.
TEST_F(LyingFtp, NamesThatClimbOutAreNeitherListedNorFetched) {
  fs::create_directory(env.tmp / "work");
  env.rt.set_current_folder(env.tmp / "work");
  auto d = open("names");
  ASSERT_TRUE(d);
  d->EnumFiles();
  std::vector<std::string> names;
  for (const auto& r : d->csResult) names.push_back(r.fpath);
  EXPECT_EQ(names, std::vector<std::string>{"ok.txt"});
  for (const char* n :
       {"ok.txt", "../up.txt", "..\\win.txt", "c:drive.txt", "a/b.txt", "/abs.txt", "..", "."}) {
    SCOPED_TRACE(n);
    downloads(env.rt, n, "");
    EXPECT_EQ(env.rt.vars().logical("llsuccess"), std::string_view(n) == "ok.txt");
  }
  d.reset();
  EXPECT_EQ(read_bytes(env.tmp / "work" / "ok.txt"), "hostile\r\n");
  std::vector<std::string> written;
  for (const auto& e : fs::recursive_directory_iterator(env.tmp.path()))
    if (e.is_regular_file()) written.push_back(fs::relative(e.path(), env.tmp.path()).string());
  EXPECT_EQ(written, std::vector<std::string>{"work/ok.txt"});
  EXPECT_EQ(open_internet_handles(), 0u);
}

// A tree without end is walked down to the depth bound, or up to the bound of folders.
TEST_F(LyingFtp, AnEndlessTreeIsWalkedWithinTheBounds) {
  struct row {
    double depth, folders;
    std::size_t rows, deepest;
  } rows[] = {
      {3, 1000, 2 + 4 + 8 + 16, 3},  // folders of depth 1 to 3 entered, listing 2 each
      {1000, 5, 2 + 5 * 2, 2},       // 5 folders entered, breadth first: l, r, l/l, l/r, r/l
  };
  for (const auto& r : rows) {
    env.rt.vars().set("ftp_walk_depth", r.depth);
    env.rt.vars().set("ftp_walk_folders", r.folders);
    auto d = open("endless");
    ASSERT_TRUE(d);
    auto start = std::chrono::steady_clock::now();
    d->ScanFiles();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(d->csResult.size(), r.rows);
    std::size_t deepest = 0;
    for (const auto& e : d->csResult)
      deepest = std::max<std::size_t>(deepest, std::count(e.fdir.begin(), e.fdir.end(), '/'));
    EXPECT_EQ(deepest, r.deepest + 1);  // the start "/" and one per level entered
  }
}

// A listing that never ends is given up at its bound, and lists nothing.
TEST_F(LyingFtp, AListingWithoutEndListsNothing) {
  auto d = open("huge");
  ASSERT_TRUE(d);
  auto start = std::chrono::steady_clock::now();
  d->EnumFiles();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(d->csResult.empty());
}

TEST_F(FtpRoutines, TftpDirIsNotMadeWhenTheLoginFails) {
  env.rt.vars().set("osession", 7.0);
  EXPECT_FALSE(TftpDir::create(env.rt, ftp.host, ftp.user, ftp.password + "x", ""));
  EXPECT_EQ(env.rt.vars().number("osession"), 7);
  EXPECT_TRUE(env.ui.events().empty());
}

// A fetch that fails says whether the file is not there: only a listing that succeeded and
// does not name it makes it missing. A refusal of the download itself (a busy server's 451,
// a confused one's 550) while the file is there is no missing file.
TEST_F(FtpRoutines, AFailedFetchIsMissingOnlyWhenTheFolderHasNoSuchFile) {
  test::own_ftp_server own;
  const auto& t = own.target();
  const fs::path control = t.disk.parent_path() / ".fail-next-retr";
  write_bytes(t.disk / "z_000001.zlc", "office\r\n");
  write_bytes(t.disk / "z_000002.zlc", "other\r\n");
  fs::create_directory(t.disk / "z_000003.zlc");
  struct row {
    const char* what;
    const char* fault;  // what .fail-next-retr holds, or nothing
    const char* name;
    ftp_result expected;
  } rows[] = {
      {"a file that is there", nullptr, "z_000001.zlc", ftp_result::done},
      {"a file that is not there", nullptr, "z_000009.zlc", ftp_result::missing},
      {"a busy server's 451", "451", "z_000001.zlc", ftp_result::failed},
      {"a 550 for a file that is there", "550", "z_000001.zlc", ftp_result::failed},
      {"a fault for another file", "451 z_000002.zlc", "z_000001.zlc", ftp_result::done},
      {"the fault meant for it", nullptr, "z_000002.zlc", ftp_result::failed},
      {"the fault came once", nullptr, "z_000002.zlc", ftp_result::done},
      {"a folder of that name", nullptr, "z_000003.zlc", ftp_result::failed},
      {"a name that differs in letter case", nullptr, "Z_000001.ZLC", ftp_result::missing},
  };
  for (bool quiet : {false, true}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (quiet ? ", quiet" : ""));
      if (r.fault) write_bytes(control, r.fault);
      write_bytes(env.tmp / "got.zlc", "earlier\r\n");
      env.ui.clear();
      EXPECT_EQ(ftp_fetch(env.rt, t.host, t.user, t.password, t.folder + r.name, "got.zlc",
                          transfer_text, quiet),
                r.expected);
      bool done = r.expected == ftp_result::done;
      EXPECT_EQ(read_bytes(env.tmp / "got.zlc"), !done ? "earlier\r\n"
                                                 : std::string_view(r.name).ends_with("1.zlc")
                                                     ? "office\r\n"
                                                     : "other\r\n");
      EXPECT_TRUE(env.ui.messages().empty());
      auto n = notice_texts();
      if (quiet) {
        EXPECT_TRUE(n.empty());
      } else {
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(n[1], done ? "Gotowe..." : "Nie można pobrać wskazanego pliku...");
      }
    }
    EXPECT_FALSE(fs::exists(control));
  }
  EXPECT_EQ(read_bytes(t.disk / "z_000001.zlc"), "office\r\n");
}

// Runs `work` with `limits` in force, and tells how long it took.
std::chrono::milliseconds timed(const transfer_limits& limits, const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  {
    transfer_limits_scope scope(limits);
    work();
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

// Sets the flag from a thread of its own after a while, as the screen does for a round beside
// it or the user with "Przerwij".
struct stop_later {
  std::atomic<bool> flag{false};
  std::thread thread;
  explicit stop_later(std::chrono::milliseconds after)
      : thread([this, after] {
          std::this_thread::sleep_for(after);
          flag = true;
        }) {}
  ~stop_later() { thread.join(); }
};

// The transfer limits end a transfer or a login at once, whatever the time-outs (the
// defaults here: 20 s to connect, 60 s of a stalled transfer): the routine says stopped and
// tells the user nothing, which the step does. The earlier copy stays and nothing is left.
TEST_F(FtpRoutines, TransferLimitsEndTransfersAndLoginsAtOnce) {
  test::own_ftp_server own;
  const auto& t = own.target();
  test::silent_listener silent;
  const std::string silent_host = "127.0.0.1:" + std::to_string(silent.port());
  write_bytes(t.disk / "big.stall", std::string(200000, 'x'));
  write_bytes(env.tmp / "a.txt", "a\r\n");
  enum op { fetch, send, remove };
  struct row {
    const char* what;
    std::string host, remote;
    op operation;
    bool by_deadline;  // otherwise the stop flag, set from another thread
  } rows[] = {
      {"a download from a server that stalls", t.host, t.folder + "big.stall", fetch, false},
      {"a download's login to a server that never answers", silent_host, "a.txt", fetch, false},
      {"a send's login", silent_host, "a.txt", send, false},
      {"a removal's login", silent_host, "a.txt", remove, false},
      {"a download's login past the deadline", silent_host, "a.txt", fetch, true},
      {"a send's login past the deadline", silent_host, "a.txt", send, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    write_bytes(env.tmp / "got.txt", "earlier\r\n");
    env.ui.clear();
    stop_later stop(std::chrono::milliseconds(300));
    transfer_limits limits;
    if (r.by_deadline)
      limits.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    else
      limits.stop = &stop.flag;
    ftp_result result = ftp_result::done;
    auto took = timed(limits, [&] {
      switch (r.operation) {
        case fetch:
          result = ftp_fetch(env.rt, r.host, t.user, t.password, r.remote, "got.txt", 2);
          break;
        case send:
          result = ftp_send(env.rt, r.host, t.user, t.password, "a.txt", r.remote, 1);
          break;
        case remove:
          result = ftp_remove(env.rt, r.host, t.user, t.password, r.remote);
          break;
      }
    });
    EXPECT_EQ(result, ftp_result::stopped);
    EXPECT_LT(took, std::chrono::seconds(2));
    if (r.by_deadline) {
      EXPECT_GE(took, std::chrono::milliseconds(900)) << "ended before its deadline";
    }
    EXPECT_TRUE(env.ui.messages().empty());
    for (const auto& n : notice_texts()) EXPECT_NE(n, "Nie można pobrać wskazanego pliku...");
    EXPECT_EQ(read_bytes(env.tmp / "got.txt"), "earlier\r\n");
    EXPECT_EQ(entries(env.tmp.path()), (std::vector<std::string>{"a.txt", "family", "got.txt"}));
  }
  // Out of the scope the limits are gone: the same routine waits its time-outs again.
  EXPECT_FALSE(transfer_limits_reached());
  EXPECT_EQ(current_transfer_limits().stop, nullptr);
}

// Limits put in force on one thread hold for that thread alone, and an inner scope gives the
// outer one's back.
TEST(TransferLimits, BelongToTheirThreadAndNest) {
  std::atomic<bool> stop{true};
  transfer_limits_scope outer({&stop, std::chrono::steady_clock::time_point::max()});
  EXPECT_TRUE(transfer_limits_reached());
  bool elsewhere = true;
  std::thread([&] { elsewhere = transfer_limits_reached(); }).join();
  EXPECT_FALSE(elsewhere);
  {
    transfer_limits_scope inner(
        {nullptr, std::chrono::steady_clock::now() + std::chrono::hours(1)});
    EXPECT_FALSE(transfer_limits_reached());
    transfer_limits_scope past({nullptr, std::chrono::steady_clock::now()});
    EXPECT_TRUE(transfer_limits_reached());
  }
  EXPECT_EQ(current_transfer_limits().stop, &stop);
  stop = false;
  EXPECT_FALSE(transfer_limits_reached());
}

// The picture download beside the board ends when the work ends, not after its own deadline.
TEST_F(FtpRoutines, AnHttpLoadEndsAtTheLimits) {
  test::silent_listener silent;
  const std::string host = "127.0.0.1:" + std::to_string(silent.port());
  stop_later stop(std::chrono::milliseconds(300));
  struct row {
    const char* what;
    transfer_limits limits;
  } rows[] = {
      {"stopped from another thread", {&stop.flag, std::chrono::steady_clock::time_point::max()}},
      {"past the deadline", {nullptr, std::chrono::steady_clock::now() + std::chrono::seconds(1)}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string body = "earlier";
    result<> got;
    auto took = timed(r.limits, [&] { got = http_get(env.rt, host, "/a.png", body); });
    EXPECT_FALSE(got);
    EXPECT_EQ(got.error().message, "stopped");
    EXPECT_TRUE(body.empty());
    EXPECT_LT(took, std::chrono::seconds(2));
  }
}

TEST(FtpTemporaryName, InTheFolderOfTheFileAndNamedForThisProgram) {
  const std::string pid = std::to_string(::getpid());
  struct row {
    const char* remote;
    std::string expected;
  } rows[] = {
      {"/wym/z_004711.zlc", "/wym/hlvtmp_" + pid + "_z_004711.zlc.tmp"},
      {"z_004711.zlc", "hlvtmp_" + pid + "_z_004711.zlc.tmp"},
      {"a/b/u_000001.zlc", "a/b/hlvtmp_" + pid + "_u_000001.zlc.tmp"},
      {"/z_1.pdf", "/hlvtmp_" + pid + "_z_1.pdf.tmp"},
  };
  for (const auto& r : rows) EXPECT_EQ(ftp_temporary_name(r.remote), r.expected) << r.remote;
}

// The names of the files in a server's folder.
std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A send that the server's end cuts leaves a part under the temporary name, which no office
// program taking z_* picks up; the next send under the same temporary name (the caller's,
// for a file only it writes, or the routine's own of this program run) writes over it, puts
// the whole file in place and leaves nothing.
TEST_F(FtpRoutines, ASendCutShortLeavesOnlyItsTemporaryFile) {
  test::own_ftp_server own;
  const auto& t = own.target();
  const fs::path die = t.disk.parent_path() / ".die-on-upload";
  // Large enough to arrive in more than one piece, which the server takes half of.
  const std::string record = "RECORD\r\n" + std::string(20000, 'r') + "\r\nC_SUM=1\r\n";
  write_bytes(env.tmp / "z_004711.zlc", record);
  const std::string own_tmp = "hlvtmp_" + std::to_string(::getpid()) + "_z_004711.zlc.tmp";
  struct row {
    const char* what;
    std::string temporary;  // given by the caller, or empty
    std::string left;       // what the cut send leaves
  } rows[] = {
      {"the routine's own temporary name", "", own_tmp},
      {"a temporary name of the caller's", "hlvtmp_exchange.tmp", "hlvtmp_exchange.tmp"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (const auto& f : files_in(t.disk)) fs::remove(t.disk / f);
    write_bytes(die, "");
    EXPECT_EQ(ftp_send(env.rt, t.host, t.user, t.password, "z_004711.zlc",
                       t.folder + "z_004711.zlc", transfer_binary, true, r.temporary),
              ftp_result::lost);
    auto left = files_in(t.disk);
    EXPECT_EQ(left, std::vector<std::string>{r.left});
    for (const auto& f : left) EXPECT_NE(::fnmatch("z_*", f.c_str(), 0), 0) << f;
    fs::remove(die);
    own.restart();
    EXPECT_EQ(ftp_send(env.rt, t.host, t.user, t.password, "z_004711.zlc",
                       t.folder + "z_004711.zlc", transfer_binary, true, r.temporary),
              ftp_result::done);
    // The routine's own name is the same for the whole program run, so its next send takes
    // the leftover too.
    EXPECT_EQ(files_in(t.disk), std::vector<std::string>{"z_004711.zlc"});
    EXPECT_TRUE(read_bytes(t.disk / "z_004711.zlc") == record);
  }
}

// A temporary that is gone by the rename (another holder's send took it) is no reason to
// delete the file: the file stays as it is, the office's record or the one the other send put
// in place, and the send fails so that its record waits.
TEST_F(FtpRoutines, ASendWhoseTemporaryWasTakenLeavesTheFile) {
  test::own_ftp_server own;
  const auto& t = own.target();
  const std::string tmp = "hlvtmp_z_004711.zlc.tmp";
  write_bytes(env.tmp / "z_004711.zlc", "TABLET\r\n");
  struct row {
    const char* what;
    const char* other;  // what the other send put in place of the file, or null
    std::string kept;
  } rows[] = {
      {"the temporary removed", nullptr, "OFFICE\r\n"},
      {"the other send's record renamed into place", "OTHER\r\n", "OTHER\r\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (const auto& f : files_in(t.disk)) fs::remove(t.disk / f);
    write_bytes(t.disk / "z_004711.zlc", "OFFICE\r\n");
    auto taken = [&] {
      if (r.other)
        fs::rename(t.disk / tmp, t.disk / "z_004711.zlc");
      else
        fs::remove(t.disk / tmp);
      if (r.other) write_bytes(t.disk / "z_004711.zlc", r.other);
      return true;
    };
    EXPECT_EQ(ftp_send(env.rt, t.host, t.user, t.password, "z_004711.zlc",
                       t.folder + "z_004711.zlc", transfer_binary, true, tmp, taken),
              ftp_result::failed);
    ASSERT_EQ(files_in(t.disk), std::vector<std::string>{"z_004711.zlc"});
    EXPECT_TRUE(read_bytes(t.disk / "z_004711.zlc") == r.kept);
  }
}

// RMD and the presence of a name, on every server the tests run against; a folder that is
// there already is no MKD that succeeded.
TEST_F(FtpRoutines, RemoveDirectoryAndPresence) {
  inet_handle open = internet_open(env.rt, "test");
  inet_handle conn = internet_connect(open, ftp.host, ftp.user, ftp.password);
  ASSERT_NE(conn, 0u);
  write_bytes(env.tmp / "f.txt", "f\r\n");
  EXPECT_TRUE(ftp_create_directory(conn, remote("d")));
  EXPECT_FALSE(ftp_create_directory(conn, remote("d")));
  ASSERT_TRUE(ftp_put_file(conn, env.tmp / "f.txt", remote("f.txt"), transfer_text));
  ASSERT_TRUE(ftp_put_file(conn, env.tmp / "f.txt", remote("d/inner.txt"), transfer_text));
  struct row {
    std::string remote;
    ftp_presence expected;
  } rows[] = {
      {remote("d"), ftp_presence::present},
      {remote("f.txt"), ftp_presence::present},
      {remote("d/inner.txt"), ftp_presence::present},
      {remote("F.TXT"), ftp_presence::absent},
      {remote("f.tx?"), ftp_presence::absent},
      {remote("*"), ftp_presence::absent},
      {remote("g.txt"), ftp_presence::absent},
      {remote("d/f.txt"), ftp_presence::absent},
      {remote("no_folder/f.txt"), ftp_presence::unknown},
  };
  for (const auto& r : rows) EXPECT_EQ(ftp_presence_of(conn, r.remote), r.expected) << r.remote;
  // Only an empty folder goes.
  EXPECT_FALSE(ftp_remove_directory(conn, remote("d")));
  EXPECT_EQ(ftp_presence_of(conn, remote("d")), ftp_presence::present);
  EXPECT_TRUE(ftp_delete_file(conn, remote("d/inner.txt")));
  EXPECT_TRUE(ftp_remove_directory(conn, remote("d")));
  EXPECT_EQ(ftp_presence_of(conn, remote("d")), ftp_presence::absent);
  EXPECT_FALSE(ftp_remove_directory(conn, remote("d")));
  EXPECT_FALSE(ftp_remove_directory(conn, remote("f.txt")));
  if (!ftp.disk.empty()) {
    EXPECT_FALSE(fs::exists(ftp.disk / (ftp.tag + "d")));
  }
  EXPECT_TRUE(ftp_delete_file(conn, remote("f.txt")));
  internet_close(conn);
  internet_close(open);
  EXPECT_EQ(ftp_presence_of(conn, remote("f.txt")), ftp_presence::unknown);
  EXPECT_FALSE(ftp_remove_directory(conn, remote("d")));
}

// A missing file costs no login: the listing that finds it missing takes the kept connection
// back to the login folder, so the next routines' relative names still mean what they say,
// the commands' (DELE, RNFR) as well as the transfers'.
TEST_F(FtpRoutines, AMissingFileKeepsTheLogin) {
  write_bytes(env.tmp / "a.txt", "a\r\n");
  ASSERT_TRUE(ftp_close_kept_logins());
  std::size_t before = ftp_logins();
  auto fetch = [&](const std::string& name) {
    return ftp_fetch(env.rt, ftp.host, ftp.user, ftp.password, name, "got.txt", 1, true);
  };
  ASSERT_TRUE(put("a.txt", "a.txt"));
  EXPECT_EQ(fetch(remote("none_1.txt")), ftp_result::missing);
  EXPECT_TRUE(del("a.txt"));
  EXPECT_EQ(fetch(remote("none_2.txt")), ftp_result::missing);
  ASSERT_TRUE(put("a.txt", "a.txt"));
  EXPECT_EQ(fetch(remote("a.txt")), ftp_result::done);
  EXPECT_EQ(fetch(remote("none_2.txt")), ftp_result::missing);
  EXPECT_EQ(fetch(remote("none_2.txt")), ftp_result::missing);
  EXPECT_EQ(fetch(remote("a.txt")), ftp_result::done);
  EXPECT_EQ(ftp_logins() - before, 1u);
  if (!ftp.disk.empty()) {
    EXPECT_TRUE(fs::exists(ftp.disk / (ftp.tag + "a.txt")));
  }
  EXPECT_TRUE(del("a.txt"));
}

// What a run opened closes when the run ends: a run made beside it shares its handles and
// kept logins, and the last of them to end closes them; a new run logs in of its own.
TEST_F(FtpRoutines, ARunsHandlesAndLoginsEndWithIt) {
  const std::size_t open_before = open_internet_handles();
  const std::size_t logins_before = ftp_logins();
  write_bytes(env.tmp / "a.txt", "a\r\n");
  {
    test::test_env other;
    write_bytes(other.tmp / "a.txt", "a\r\n");
    ASSERT_TRUE(FtpPut(other.rt, ftp.host, ftp.user, ftp.password, "a.txt", remote("a.txt"), 1));
    {
      recording_port beside_ui;
      runtime beside(other.rt, beside_ui);
      ASSERT_TRUE(connect2ftp(beside, ftp.host, ftp.user, ftp.password));
      // The run beside took over the kept login of the run it was made beside.
      EXPECT_EQ(ftp_logins() - logins_before, 1u);
      inet_handle open = internet_open(other.rt, "test");
      ASSERT_NE(internet_connect(open, ftp.host, ftp.user, ftp.password), 0u);
      EXPECT_EQ(open_internet_handles() - open_before, 4u);
    }
    // Still open: the run they were made in goes on.
    EXPECT_EQ(open_internet_handles() - open_before, 4u);
  }
  EXPECT_EQ(open_internet_handles(), open_before);
  ASSERT_TRUE(put("a.txt", "a.txt"));
  EXPECT_TRUE(del("a.txt"));
  EXPECT_EQ(ftp_logins() - logins_before, 3u);  // the other run's, its own, and this one's
}

// Runs beside one another on threads of their own, as an outbox round beside the board: two
// runs sharing their parts and one of its own, each sending and fetching files of its own
// and looking for one that is not there, at once, against one server.
TEST_F(FtpRoutines, RunsOnThreadsOfTheirOwnTransferAtOnce) {
  recording_port beside_ui;
  runtime beside(env.rt, beside_ui);
  test::test_env other;
  struct worker {
    runtime* rt;
    fs::path folder;
    std::string name;
    std::vector<std::string> wrong;
  };
  std::vector<worker> workers = {{&env.rt, env.tmp.path(), "main", {}},
                                 {&beside, env.tmp.path(), "beside", {}},
                                 {&other.rt, other.tmp.path(), "other", {}}};
  constexpr int rounds = 10;  // three operations each
  std::vector<std::thread> threads;
  for (auto& w : workers) {
    threads.emplace_back([&w, this] {
      for (int i = 0; i < rounds; ++i) {
        const std::string content = w.name + " " + std::to_string(i) + "\r\n";
        const std::string local = w.name + ".txt", back = w.name + "_back.txt";
        write_bytes(w.folder / local, content);
        const std::string at = remote(w.name + std::to_string(i % 3) + ".txt");
        auto sent = ftp_send(*w.rt, ftp.host, ftp.user, ftp.password, local, at, 1, true);
        if (sent != ftp_result::done) w.wrong.push_back("send " + std::to_string(i));
        auto got = ftp_fetch(*w.rt, ftp.host, ftp.user, ftp.password, at, back, 1, true);
        if (got != ftp_result::done || read_bytes(w.folder / back) != content)
          w.wrong.push_back("fetch " + std::to_string(i));
        auto none = ftp_fetch(*w.rt, ftp.host, ftp.user, ftp.password, remote(w.name + "_none.txt"),
                              back, 1, true);
        if (none != ftp_result::missing) w.wrong.push_back("missing " + std::to_string(i));
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& w : workers) EXPECT_EQ(w.wrong, std::vector<std::string>{}) << w.name;
  for (const auto& w : workers)
    for (int i = 0; i < 3; ++i) del(w.name + std::to_string(i) + ".txt");
  EXPECT_TRUE(env.ui.events().empty());
  EXPECT_TRUE(beside_ui.events().empty());
}

TEST(Buf2dword, FirstByteLeastSignificant) {
  using std::string;
  EXPECT_EQ(buf2dword(string("\1\0\0\0", 4)), 1u);
  EXPECT_EQ(buf2dword(string("\0\1\0\0", 4)), 256u);
  EXPECT_EQ(buf2dword(string("\0\0\0\1", 4)), 16777216u);
  EXPECT_EQ(buf2dword("\xff\xff\xff\xff"), 4294967295u);
  EXPECT_EQ(buf2dword("\x12\x34"), 0x3412u);
}

TEST(WildcardMatch, AsWindowsMatchesNames) {
  struct row {
    const char* pattern;
    const char* name;
    bool match;
  } rows[] = {
      {"*.*", "README", true},
      {"*.*", "a.txt", true},
      {"*", "x", true},
      {"*.zlc", "Z_000001.ZLC", true},
      {"*.zlc", "z_1.zlc.bak", false},
      {"z_??????.zlc", "z_004711.zlc", true},
      {"z_??????.zlc", "z_04711.zlc", false},
      {"zlecenia.*", "zlecenia", true},
      {"ZAŻÓŁĆ.*", "zażółć.txt", true},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"", "anything", true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(wildcard_match(r.pattern, r.name), r.match) << r.pattern << " " << r.name;
}

}  // namespace
}  // namespace hlv
