// ctest: integration
#include "exchange/routing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "family/core/file_names.h"
#include "family/files/file_copy.h"
#include "family/net/internet.h"
#include "support/message_matcher.h"
#include "support/servers.h"
#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;

// Gives bare file names, not paths, and does not go into subfolders. Directory iteration has no
// fixed order, so the names are sorted; a test can then compare a whole folder with one list, and
// a leftover temporary file makes that comparison fail. A missing folder throws.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The advisor number is padded to six digits, so 12 gives doks_000012 and 9999 gives doks_009999.
// The name keeps a backslash whatever the host's separator is.
TEST(ExchangeNames, InTheThreePlaces) {
  test::test_env env;
  auto& v = env.rt.vars();
  EXPECT_EQ(advisor_file_name(9999, "zlecenia.txt"), "doks_009999\\zlecenia.txt");
  EXPECT_EQ(advisor_file_name(12, "z_000123.zlc"), "doks_000012\\z_000123.zlc");

  // The same row type serves both tables: con_fol holds the FTP folder here and the con_pth value
  // in share_rows. The first row has blanks on both sides, and they must be gone before the file
  // name is appended.
  struct row {
    const char* con_fol;
    const char* want;
  } ftp_rows[] = {
      {" /zlecenia/ ", "/zlecenia/z_000123.zlc"},
      {"zlecenia", "zleceniaz_000123.zlc"},  // a plain prefix: the "/" is the user's to type
      {"", "z_000123.zlc"},
  };
  for (const auto& r : ftp_rows) {
    v.set("con_fol", std::string(r.con_fol));
    EXPECT_EQ(exchange_ftp_name(env.rt, "z_000123.zlc"), r.want) << r.con_fol;
  }
  // Unlike the FTP prefix, a share path gets its separator when it lacks one: /mnt/wymiana gains a
  // "/", while a path already ending in a backslash gets nothing more. A path of blanks leaves the
  // bare file name, with no separator in front that would make it point at the root.
  struct row share_rows[] = {
      {"/mnt/wymiana", "/mnt/wymiana/zlecenia.txt"},
      {"\\\\serwer\\wymiana\\", "\\\\serwer\\wymiana\\zlecenia.txt"},
      {"  ", "zlecenia.txt"},
  };
  for (const auto& r : share_rows) {
    v.set("con_pth", std::string(r.con_fol));
    EXPECT_EQ(exchange_share_name(env.rt, "zlecenia.txt"), r.want) << r.con_fol;
  }
}

TEST(ExchangeMode, FtpWinsThenShareThenNone) {
  test::test_env env;
  // The row with 2 shows that con_on counts as on only at exactly 1; another nonzero value does
  // not select the server.
  struct row {
    double on, lok;
    exchange_mode want;
  } rows[] = {{1, 1, exchange_mode::ftp},
              {1, 0, exchange_mode::ftp},
              {0, 1, exchange_mode::share},
              {0, 0, exchange_mode::none},
              {2, 0, exchange_mode::none}};
  for (const auto& r : rows) {
    env.rt.vars().set("con_on", r.on);
    env.rt.vars().set("con_lok", r.lok);
    EXPECT_EQ(exchange_mode_now(env.rt), r.want) << r.on << " " << r.lok;
  }
  // Variables that do not exist must read as switched off and not raise an error.
  env.rt.vars().erase("con_on");
  env.rt.vars().erase("con_lok");
  EXPECT_EQ(exchange_mode_now(env.rt), exchange_mode::none);
}

// Gives each test an advisor folder and a share folder side by side in a temporary folder, with
// both exchange modes off. A test switches on the mode it needs, so one that forgets to exchanges
// nothing.
struct Routing : ::testing::Test {
  test::test_env env;
  // The folder belongs to advisor 12, the number passed to the calls below; the two must stay in
  // step or the calls look in another folder.
  fs::path advisor = env.tmp / "doks_000012";
  fs::path share = env.tmp / "wymiana";

  void SetUp() override {
    fs::create_directories(advisor);
    fs::create_directories(share);
    env.rt.vars().set("con_on", 0.0);
    env.rt.vars().set("con_lok", 0.0);
    // The blanks around the path are deliberate: share tests that keep this value also check that
    // it is trimmed.
    env.rt.vars().set("con_pth", (" " + share.string() + " "));
  }
  // Points the runtime at a test server and switches FTP on. Host, user and folder get stray
  // blanks so that each FTP test also covers trimming; the password is passed exactly as given. An
  // empty password argument means the target's own, so this helper cannot be used to try a login
  // with an empty password.
  void use_ftp(const test::ftp_target& t, std::string password = {}) {
    auto& v = env.rt.vars();
    v.set("con_name", " " + t.host + " ");
    v.set("con_uid", t.user + " ");
    v.set("con_pwd", password.empty() ? t.password : password);
    v.set("con_fol", " " + t.folder + t.tag);
    v.set("con_on", 1.0);
  }
  // Joins text and title of each message in the order shown, so one comparison checks wording,
  // order and number of messages.
  std::vector<std::string> message_texts() const {
    std::vector<std::string> out;
    for (const auto& m : env.ui.messages()) out.push_back(m.text + " / " + m.title);
    return out;
  }
};

TEST_F(Routing, FtpSendFetchAndDelete) {
  test::test_ftp server;
  use_ftp(server.target());
  env.rt.vars().set("con_lok", 1.0);  // the server wins over the share

  write_bytes(advisor / "z_004711.zlc", "first\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  // A successful send moves the record, so the local file is gone. The later fetch therefore has
  // to bring its bytes from the server.
  EXPECT_FALSE(fs::exists(advisor / "z_004711.zlc"));
  // A second send replaces the record on the server.
  write_bytes(advisor / "z_004711.zlc", "second\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));

  // Drops what the two sends showed, so that the check for no messages below speaks of the fetch
  // alone.
  env.ui.clear();
  auto got = fetch_into_advisor_folder(env.rt, "z_004711.zlc", 12, false);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "doks_000012\\z_004711.zlc");
  EXPECT_EQ(read_bytes(advisor / "z_004711.zlc"), "second\r\n");
  EXPECT_TRUE(env.ui.messages().empty());

  // With the probe: its notice first, and no notice left at the end.
  env.ui.clear();
  got = fetch_into_advisor_folder(env.rt, "z_004711.zlc", 12, true);
  ASSERT_TRUE(got);
  ASSERT_FALSE(env.ui.events().empty());
  EXPECT_EQ(env.ui.notices().front().text, "Nawiązywanie połączenia...");
  EXPECT_EQ(env.ui.events().back().what, recording_port::event::clear_notice);

  // The deletion is proved indirectly: the same fetch that worked above must now fail.
  delete_from_exchange_folder(env.rt, "z_004711.zlc");
  env.ui.clear();
  EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "z_004711.zlc", 12, false));
  // The fetched copy stays; the failed fetch did not touch it.
  EXPECT_EQ(read_bytes(advisor / "z_004711.zlc"), "second\r\n");
  EXPECT_EQ(env.ui.notices().back().text, "Nie można pobrać wskazanego pliku...");
  // con_lok was 1 throughout, so an empty share shows that no operation fell back to it or wrote
  // to both places.
  EXPECT_TRUE(entries(share).empty());
}

TEST_F(Routing, DelFtpDeletesWhateverTheMode) {
  test::test_ftp server;
  use_ftp(server.target());
  write_bytes(advisor / "u_004711.zlc", "notes\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "u_004711.zlc", 12));
  // With con_on at 0 the mode is none, and an ordinary delete would leave the server alone;
  // del_ftp must still reach it. The mode goes back to FTP afterwards, because otherwise the fetch
  // would fail for lack of a mode and prove nothing about the deletion.
  env.rt.vars().set("con_on", 0.0);
  del_ftp(env.rt, "u_004711.zlc");
  env.rt.vars().set("con_on", 1.0);
  EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "u_004711.zlc", 12, false));
}

TEST_F(Routing, FtpServerUnreachable) {
  test::own_ftp_server own;
  use_ftp(own.target());
  // Stopped only after the settings were taken from it, so they name a server that no longer
  // answers. This needs a server of the test's own.
  own.stop();
  write_bytes(advisor / "zlecenia.txt", "last list\r\n");

  // The probe tells and nothing is fetched.
  EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, true));
  EXPECT_EQ(
      message_texts(),
      (std::vector<std::string>{"Nie można nawiązać połączenia z serwerem... / Nic z tego..."}));
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.timeout_ms = 4000}));
  // The probe puts up a notice while it connects; it must be taken down on failure too, or it
  // would stay on the screen.
  EXPECT_FALSE(env.ui.current_notice());
  EXPECT_EQ(read_bytes(advisor / "zlecenia.txt"), "last list\r\n");

  // The send keeps the record for the next save.
  env.ui.clear();
  write_bytes(advisor / "z_004711.zlc", "record\r\n");
  EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  // No step is passed, so both layers speak: first the connection's message, then the transfer's.
  // With a step, as in StepGoesOnLocallyOnceTheExchangeIsUnreachable, only the first appears.
  EXPECT_EQ(message_texts(),
            (std::vector<std::string>{
                "Brak dostępu do serwera: " + own.target().host + " / Nic z tego...",
                "Spróbuj ponownie... / Transfer nieudany..."}));
  EXPECT_EQ(read_bytes(advisor / "z_004711.zlc"), "record\r\n");

  env.ui.clear();
  // A delete that cannot reach the server shows neither message nor notice, unlike a send or a
  // fetch.
  delete_from_exchange_folder(env.rt, "u_004711.zlc");
  EXPECT_TRUE(env.ui.events().empty());
}

TEST_F(Routing, FtpLoginRefusedByTheProbe) {
  test::test_ftp server;
  // The server is up and only the password is wrong. The probe must log in to notice it, and it
  // reports this with the same message as a server that does not answer.
  use_ftp(server.target(), "wrong");
  EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, true));
  EXPECT_EQ(
      message_texts(),
      (std::vector<std::string>{"Nie można nawiązać połączenia z serwerem... / Nic z tego..."}));
}

TEST_F(Routing, FtpSendIntoAFolderTheUserMayNotWrite) {
  test::own_ftp_server own;
  use_ftp(own.target());
  // Replaces the folder set by use_ftp with the read-only one. Login still works, so the failure
  // comes from the transfer and a single message is expected, not the two of an unreachable
  // server.
  env.rt.vars().set("con_fol", own.target().folder + own.target().read_only);
  write_bytes(advisor / "z_004711.zlc", "record\r\n");
  EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  EXPECT_EQ(message_texts(),
            (std::vector<std::string>{"Spróbuj ponownie... / Transfer nieudany..."}));
  EXPECT_TRUE(fs::exists(advisor / "z_004711.zlc"));
}

// A send goes under a temporary name and is renamed into place: one that fails (the server's
// disk full) leaves the earlier file as it was, one that succeeds leaves nothing beside it.
TEST_F(Routing, FtpSendReplacesTheRemoteFileWholeOrNotAtAll) {
  test::own_ftp_server own;
  const test::ftp_target& t = own.target();
  use_ftp(t);
  // Written straight to the server's disk, so the tag has to be put before the name by hand, as
  // con_fol does for names sent through FTP.
  write_bytes(t.disk / (t.tag + "z_004711.zlc"), "earlier\r\n");
  // The test server takes this marker file, lying beside its folder, as a full disk until it is
  // removed below.
  write_bytes(t.disk.parent_path() / ".disk-full", "");
  write_bytes(advisor / "z_004711.zlc", "newer\r\n");
  EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  EXPECT_EQ(read_bytes(t.disk / (t.tag + "z_004711.zlc")), "earlier\r\n");
  fs::remove(t.disk.parent_path() / ".disk-full");
  EXPECT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  std::string stored = read_bytes(t.disk / (t.tag + "z_004711.zlc"));
  std::erase(stored, '\r');  // the server stores text with its own line ends
  EXPECT_EQ(stored, "newer\n");
  // The listing comes after both the failed and the successful send, so a temporary file left by
  // either would show up. The entry ro is the server's own read-only folder.
  EXPECT_EQ(entries(t.disk), (std::vector<std::string>{"ro", t.tag + "z_004711.zlc"}));
}

// Once an operation of a step finds the exchange unreachable, the step's other operations give
// up at once and tell nothing more; a step that is quiet tells nothing at all.
TEST_F(Routing, StepGoesOnLocallyOnceTheExchangeIsUnreachable) {
  test::own_ftp_server own;
  use_ftp(own.target());
  own.stop();
  write_bytes(advisor / "z_004711.zlc", "record\r\n");
  {
    // The step is shared by the four calls in this block. The first one finds the server gone and
    // records that in the step; the others must see it there.
    exchange_step step(env.rt);
    EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "z_004711.zlc", 12, false, &step));
    EXPECT_TRUE(step.unreachable());
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Brak połączenia z serwerem: " +
                                                         own.target().host + " / Nic z tego..."}));
    EXPECT_EQ(env.ui.notices().front().text,
              "Łączenie z serwerem " + own.target().host + " (najwyżej 30 s)...");
    // Cleared after the first failure, so that the empty event list below covers just the three
    // later calls, notices included.
    env.ui.clear();
    EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "u_004711.zlc", 12, false, &step));
    EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12, &step));
    EXPECT_FALSE(delete_from_exchange_folder(env.rt, "u_004711.zlc", &step));
    EXPECT_TRUE(env.ui.events().empty());
  }
  {
    // A send that finds it so shows the connection's message alone.
    exchange_step step(env.rt);
    // A new step knows nothing of the earlier failure, so it tries the connection again and tells
    // of it once. The record is still there to send because the failed send above kept it.
    EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12, &step));
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Brak dostępu do serwera: " +
                                                         own.target().host + " / Nic z tego..."}));
    env.ui.clear();
  }
  {
    // The second argument makes the step quiet. It still records that the exchange is unreachable,
    // so a caller can ask the step instead of relying on a message.
    exchange_step quiet(env.rt, true);
    EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12, &quiet));
    EXPECT_TRUE(quiet.unreachable());
    EXPECT_TRUE(env.ui.events().empty());
  }
  EXPECT_EQ(read_bytes(advisor / "z_004711.zlc"), "record\r\n");

  // A share that is not there is an unreachable exchange too.
  env.rt.vars().set("con_on", 0.0);
  env.rt.vars().set("con_lok", 1.0);
  // The folder is never created. Compare ShareFetchSendAndDelete, where the share exists and only
  // the file is missing, which is no fault of the connection.
  env.rt.vars().set("con_pth", (env.tmp / "away").string());
  exchange_step step(env.rt);
  EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, false, &step));
  EXPECT_TRUE(step.unreachable());
}

// con_fol is a plain prefix: empty, the files are in the login folder; a folder named
// without its "/" glues onto the file name.
TEST_F(Routing, FtpFolderIsAPlainPrefix) {
  test::own_ftp_server own;
  use_ftp(own.target());
  fs::path login = own.target().disk.parent_path();
  // The server's login folder holds the folder work. With " work" the blank is dropped and the
  // name becomes workz_004711.zlc beside that folder; with "work/" the file lands inside it.
  struct row {
    const char* con_fol;
    fs::path on_server;
  } rows[] = {{"", login / "z_004711.zlc"},
              {" work", login / "workz_004711.zlc"},
              {"work/", own.target().disk / "z_004711.zlc"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.con_fol);
    env.rt.vars().set("con_fol", std::string(r.con_fol));
    // Written anew for each row, since a successful send takes the record out of the advisor
    // folder. The delete at the end of the round likewise keeps one row's file from being mistaken
    // for the next one's.
    write_bytes(advisor / "z_004711.zlc", "record\r\n");
    ASSERT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
    EXPECT_TRUE(fs::exists(r.on_server));
    EXPECT_TRUE(fetch_into_advisor_folder(env.rt, "z_004711.zlc", 12, false));
    delete_from_exchange_folder(env.rt, "z_004711.zlc");
    EXPECT_FALSE(fs::exists(r.on_server));
  }
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST_F(Routing, ShareFetchSendAndDelete) {
  env.rt.vars().set("con_lok", 1.0);
  // Missing from the share: nothing, silently.
  EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, false));
  EXPECT_TRUE(env.ui.events().empty());

  // The share holds the name in capitals while the fetch asks for it in small letters. It must be
  // found all the same, and the local copy takes the name asked for, replacing the old list.
  write_bytes(share / "ZLECENIA.TXT", "list\r\n");
  write_bytes(advisor / "zlecenia.txt", "old list\r\n");
  auto got = fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, true);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "doks_000012\\zlecenia.txt");
  EXPECT_EQ(read_bytes(advisor / "zlecenia.txt"), "list\r\n");
  EXPECT_TRUE(fs::exists(share / "ZLECENIA.TXT"));  // a fetch takes nothing away
  // The probe is for the server only, but its notice is cleared in any mode.
  EXPECT_EQ(env.ui.events().back().what, recording_port::event::clear_notice);

  write_bytes(share / "z_004711.zlc", "office copy\r\n");
  write_bytes(advisor / "z_004711.zlc", "record\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  EXPECT_EQ(read_bytes(share / "z_004711.zlc"), "record\r\n");
  EXPECT_FALSE(fs::exists(advisor / "z_004711.zlc"));
  // The full listing shows that the office's copy was replaced under its own name with nothing
  // left beside it. Capitals sort before small letters, hence the order.
  EXPECT_EQ(entries(share), (std::vector<std::string>{"ZLECENIA.TXT", "z_004711.zlc"}));

  delete_from_exchange_folder(env.rt, "z_004711.zlc");
  // This file was never on the share; deleting a missing one must be silent and leave the rest
  // alone.
  delete_from_exchange_folder(env.rt, "u_004711.zlc");
  EXPECT_EQ(entries(share), (std::vector<std::string>{"ZLECENIA.TXT"}));
  EXPECT_EQ(env.ui.messages().size(), 0u);
}

// A list the last fetch copied is not copied again while it stays as it was; any change of
// it, or of the copy, is fetched again.
TEST_F(Routing, ShareFetchCopiesAListOnlyWhenItChanged) {
  env.rt.vars().set("con_lok", 1.0);
  const fs::path list = share / "zlecenia.txt";
  const fs::path copy = advisor / "zlecenia.txt";
  // Sets the file's time back an hour after writing, so that the list looks long finished and not
  // like one still being written.
  auto written_long_ago = [&](const std::string& bytes) {
    write_bytes(list, bytes);
    fs::last_write_time(list, fs::last_write_time(list) - std::chrono::hours(1));
  };
  // The bytes of a renewed copy would be the same, so they cannot show whether it was made again;
  // the inode can, because a copy put in place as a new file gets another one. A missing file
  // gives 0.
  auto inode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  // Each fetch's copy is given the time to settle, as the pause between two taps does.
  auto fetched = [&] {
    // The result is taken before waiting, and the wait has to end before the next fetch, since the
    // test expects that fetch to recognise the copy as its own.
    bool got = fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, false).has_value();
    wait_for_fetched_copies(env.rt);
    return got;
  };

  written_long_ago("list A\r\n");
  ASSERT_TRUE(fetched());
  const auto first = inode(copy);
  ASSERT_TRUE(fetched());
  EXPECT_EQ(inode(copy), first);  // the same copy, not made again
  EXPECT_EQ(read_bytes(copy), "list A\r\n");

  // The office rewrites it with the same size, now or with an old time of its own.
  write_bytes(list, "list B\r\n");
  // Both lists are 8 bytes long, so size alone would call them equal; the change must be noticed
  // by other means.
  ASSERT_TRUE(fetched());
  EXPECT_EQ(read_bytes(copy), "list B\r\n");
  // List C is dated an hour back, which makes it older than list B. A check that looks only for a
  // newer time would miss it.
  written_long_ago("list C\r\n");
  ASSERT_TRUE(fetched());
  EXPECT_EQ(read_bytes(copy), "list C\r\n");

  // The copy changed here, with the same size: the office's list comes back.
  ASSERT_TRUE(fetched());
  // The office's list is unchanged since the fetch just before, so only a look at the local copy
  // can reveal this edit.
  write_bytes(copy, "list X\r\n");
  ASSERT_TRUE(fetched());
  EXPECT_EQ(read_bytes(copy), "list C\r\n");
  EXPECT_EQ(entries(advisor), (std::vector<std::string>{"zlecenia.txt"}));
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST_F(Routing, PolishLettersInTheShareAndWorkingFolders) {
  const fs::path work = env.tmp.path() / fs_path("robocze Łęg");
  const fs::path share_pl = env.tmp.path() / fs_path("wymiana żółć");
  fs::create_directories(work / "doks_000012");
  fs::create_directories(share_pl);
  // The advisor folder is resolved against the runtime's current folder, so this test works in its
  // own doks_000012 and not in the one the fixture made.
  env.rt.set_current_folder(work);
  // The path mixes the host's separators with backslashes, and the letters are given as text. Both
  // must be converted to reach the folder created above as share_pl.
  env.rt.vars().set("con_pth", fs_name(env.tmp.path()) + "\\wymiana żółć\\");
  env.rt.vars().set("con_lok", 1.0);
  write_bytes(share_pl / "zlecenia.txt", "list\r\n");
  ASSERT_TRUE(fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, false));
  EXPECT_EQ(read_bytes(work / "doks_000012/zlecenia.txt"), "list\r\n");

  write_bytes(work / "doks_000012/z_004711.zlc", "record\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  EXPECT_EQ(read_bytes(share_pl / "z_004711.zlc"), "record\r\n");
  delete_from_exchange_folder(env.rt, "zlecenia.txt");
  EXPECT_EQ(entries(share_pl), (std::vector<std::string>{"z_004711.zlc"}));
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST_F(Routing, ShareSendFailuresKeepTheRecord) {
  env.rt.vars().set("con_lok", 1.0);
  // At 100000 bytes the record is twice the limit of 50000 set below, so the copy breaks off
  // partway and not at its start.
  write_bytes(advisor / "z_004711.zlc", std::string(100000, 'r'));
  write_bytes(share / "z_004711.zlc", "office copy\r\n");
  {
    // A full share: the office keeps its whole earlier copy and nothing half-written.
    test::file_size_limit full(50000);
    EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  }
  EXPECT_EQ(read_bytes(share / "z_004711.zlc"), "office copy\r\n");
  EXPECT_EQ(entries(share), (std::vector<std::string>{"z_004711.zlc"}));
  // The record may leave the advisor folder only once the share has it whole; after a failed copy
  // this is the only newer version.
  EXPECT_TRUE(fs::exists(advisor / "z_004711.zlc"));

  // The second kind of failure is a share folder that does not exist. Together the two sends give
  // two messages, one each.
  env.rt.vars().set("con_pth", (env.tmp / "no_such_share").string());
  EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  EXPECT_TRUE(fs::exists(advisor / "z_004711.zlc"));
  EXPECT_EQ(message_texts(),
            (std::vector<std::string>{"Spróbuj ponownie... / Transfer nieudany...",
                                      "Spróbuj ponownie... / Transfer nieudany..."}));
  EXPECT_THAT(env.ui.messages(), testing::Each(test::is_message({.timeout_ms = 4000})));
}

TEST_F(Routing, ShareFetchThatCannotBeWrittenKeepsTheEarlierCopy) {
  env.rt.vars().set("con_lok", 1.0);
  write_bytes(share / "zlecenia.txt", std::string(100000, 'l'));
  write_bytes(advisor / "zlecenia.txt", "old list\r\n");
  {
    // The limit holds only inside this block and is lifted before the checks. Here it hits the
    // local copy being written, the opposite direction from the send test above.
    test::file_size_limit full(50000);
    EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, false));
  }
  EXPECT_EQ(read_bytes(advisor / "zlecenia.txt"), "old list\r\n");
  // The broken-off copy must not stay behind beside the earlier list.
  EXPECT_EQ(entries(advisor), (std::vector<std::string>{"zlecenia.txt"}));
  EXPECT_EQ(env.ui.messages().size(), 1u);
}

TEST_F(Routing, EmptyShareFolderIsTheWorkingFolder) {
  env.rt.vars().set("con_lok", 1.0);
  env.rt.vars().set("con_pth", std::string());
  write_bytes(advisor / "z_004711.zlc", "record\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  // The share name is then just the bare file name, which resolves to the working folder, the
  // parent of doks_000012.
  EXPECT_EQ(read_bytes(env.tmp / "z_004711.zlc"), "record\r\n");
}

TEST_F(Routing, ShareThatIsTheAdvisorFolderKeepsTheRecord) {
  env.rt.vars().set("con_lok", 1.0);
  // Source and target are now the same file. A send that copied and then removed its source would
  // destroy the only record, so it must report success and leave the file in place.
  env.rt.vars().set("con_pth", std::string("doks_000012"));
  write_bytes(advisor / "z_004711.zlc", "record\r\n");
  EXPECT_TRUE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  EXPECT_EQ(read_bytes(advisor / "z_004711.zlc"), "record\r\n");
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST_F(Routing, NoModeExchangesNothing) {
  write_bytes(share / "zlecenia.txt", "list\r\n");
  write_bytes(advisor / "z_004711.zlc", "record\r\n");
  EXPECT_FALSE(fetch_into_advisor_folder(env.rt, "zlecenia.txt", 12, false));
  EXPECT_FALSE(send_from_advisor_folder(env.rt, "z_004711.zlc", 12));
  // With no mode chosen, a delete must not touch the share even though con_pth still names it; the
  // listing below checks that.
  delete_from_exchange_folder(env.rt, "zlecenia.txt");
  EXPECT_TRUE(env.ui.events().empty());
  EXPECT_EQ(entries(advisor), (std::vector<std::string>{"z_004711.zlc"}));
  EXPECT_EQ(entries(share), (std::vector<std::string>{"zlecenia.txt"}));
}

TEST_F(Routing, ModeIsDecidedAtEveryCall) {
  test::test_ftp server;
  use_ftp(server.target());
  // The server's settings stay filled in and only the switch is off, so the first send goes to the
  // share. Turning con_on back to 1 is enough to redirect the next call, without a new runtime.
  env.rt.vars().set("con_on", 0.0);
  env.rt.vars().set("con_lok", 1.0);
  write_bytes(advisor / "a.zlc", "to the share\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "a.zlc", 12));
  env.rt.vars().set("con_on", 1.0);
  write_bytes(advisor / "a.zlc", "to the server\r\n");
  ASSERT_TRUE(send_from_advisor_folder(env.rt, "a.zlc", 12));
  // The share still holds the first text, so the second send went to the server and did not write
  // to both.
  EXPECT_EQ(read_bytes(share / "a.zlc"), "to the share\r\n");
  ASSERT_TRUE(fetch_into_advisor_folder(env.rt, "a.zlc", 12, false));
  EXPECT_EQ(read_bytes(advisor / "a.zlc"), "to the server\r\n");
  // Removes the file from the server, so that nothing of this test stays there.
  del_ftp(env.rt, "a.zlc");
}

}  // namespace
}  // namespace hlv
