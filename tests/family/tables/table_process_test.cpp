// ctest: table server
// Two real programs on the same table, in files or on the server: locks hold across them and
// go when the holder ends, however it ends; a write is there for the other program as soon as
// the call returns.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "family/core/helpers.h"
#include "family/tables/detail/pg_connection.h"
#include "family/tables/table_access.h"
#include "family/tables/table_errors.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::error_recorder;
using test::make_table;
using test::test_env;
using ::testing::ElementsAre;

// The other program, run from the test folder; it holds what it did until finish() or kill().
class peer {
 public:
  // Runs as the user `as` (a test run by root can be another user that way).
  explicit peer(const test_env& env, std::vector<std::string> args, uid_t as = ::geteuid()) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    args.insert(args.begin(), env.tmp.path().string());
    args.insert(args.begin(), HLV_TABLE_PEER);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // Its sessions on the server go by this name (see ended()).
      ::setenv("PGAPPNAME", "hlv_peer", 1);
      if (as != ::geteuid() && (::setgid(as) != 0 || ::setuid(as) != 0)) ::_exit(126);
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~peer() {
    if (pid_ > 0) kill();
    if (from_ >= 0) ::close(from_);
  }
  peer(const peer&) = delete;
  peer& operator=(const peer&) = delete;

  // What it answered once it has done its thing.
  std::string result() {
    std::string line = next_line();
    if (line.rfind("ready ", 0) != 0) throw std::runtime_error("peer: " + line);
    return line.substr(6);
  }
  // A line to its input.
  void say(const std::string& line) {
    std::string l = line + "\n";
    if (::write(to_, l.data(), l.size()) != static_cast<ssize_t>(l.size()))
      throw std::runtime_error("the peer does not listen");
  }
  // Ends it as finish() does, with what it says last.
  std::string last_words() {
    ::close(to_);
    to_ = -1;
    std::string line = next_line();
    reap();
    return line;
  }
  // Ends normally: its input closes.
  void finish() {
    ::close(to_);
    to_ = -1;
    reap();
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    reap();
  }
  // The server gives up the locks of a program that ended once it has seen its sessions
  // close, a moment after the end: this waits for that.
  static void ended() {
    if (test::current_engine() != test::engine::server) return;
    pg_connection db;
    auto connected = db.connect(test::server_settings());
    ASSERT_TRUE(connected) << connected.error().message;
    for (int i = 0; i < 5000; ++i) {
      auto r = db.run(
          "SELECT count(*) FROM pg_stat_activity WHERE application_name="
          "'hlv_peer' AND datname=current_database()",
          {}, false);
      ASSERT_TRUE(r);
      if (r->number(0, 0) == 0) return;
      ::usleep(1000);
    }
    FAIL() << "the other program's sessions did not end";
  }

 private:
  std::string next_line() {
    std::string line;
    char c;
    while (line.empty() || line.back() != '\n') {
      pollfd p{from_, POLLIN, 0};
      if (::poll(&p, 1, 20000) != 1 || ::read(from_, &c, 1) != 1)
        throw std::runtime_error("the peer did not answer");
      line += c;
    }
    line.pop_back();
    return line;
  }
  void reap() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    if (to_ >= 0) ::close(to_);
    to_ = -1;
  }
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

class TableProcesses : public test::on_engine {};
HLV_ON_BOTH_ENGINES(TableProcesses);

table& staff(test_env& env) {
  table& t = make_table(env, "kody", "kod C(4), nazwisko C(25)", {{"kod", "kod"}});
  for (const char* k : {"ADAM", "BEAT", "CEZA"}) t.append({{"kod", std::string(k)}});
  env.rt.vars().set("glob_err", true);
  return t;
}

// A lock file the other program may only read: it still reads the table, and writes nothing.
TEST(TableLockFile, AReadOnlyLockFileStillLetsTheTableBeRead) {
  namespace fs = std::filesystem;
  test_env env;
  staff(env);
  env.rt.tables().close_all();
  // Root may write any file, so the other program is then another user.
  const uid_t as = ::geteuid() == 0 ? 65534 : ::geteuid();
  fs::permissions(env.tmp.path(), fs::perms(0755));
  fs::permissions(env.tmp / "kody.lck", fs::perms(0444));
  {
    peer reader(env, {"kody", "read", "1", "kod"}, as);
    EXPECT_EQ(reader.result(), "ADAM");
  }
  peer writer(env, {"kody", "replace", "1", "nazwisko", "Nowak"}, as);
  EXPECT_EQ(writer.result(), "0");
  writer.finish();
  table* t = env.rt.tables().open("kody", {});
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->go_to(1));
  EXPECT_EQ(rtrim(t->text("nazwisko")), "");
}

TEST_P(TableProcesses, ARecordLockHoldsUntilTheOtherProgramEnds) {
  for (bool killed : {false, true}) {
    test_env env;
    table& t = staff(env);
    peer other(env, {"kody", "lock-record", "2"});
    ASSERT_EQ(other.result(), "1");
    ASSERT_TRUE(t.go_to(2));
    EXPECT_FALSE(REC_LOCK(env.rt));
    EXPECT_TRUE(env.rt.vars().logical("glob_err"));
    {
      error_recorder log(env.rt);
      EXPECT_FALSE(t.replace("nazwisko", std::string("Nowak")));
      EXPECT_FALSE(FILE_LOCK(env.rt));
      EXPECT_THAT(log.numbers(), ElementsAre(table_err::record_locked));
    }
    ASSERT_TRUE(t.go_to(3));
    EXPECT_TRUE(REC_LOCK(env.rt));  // another record is free
    EXPECT_TRUE(t.replace("nazwisko", std::string("Trzeci")));
    if (killed)
      other.kill();
    else
      other.finish();
    peer::ended();
    ASSERT_TRUE(t.go_to(2));
    EXPECT_TRUE(REC_LOCK(env.rt)) << "killed: " << killed;
    EXPECT_TRUE(FILE_LOCK(env.rt));
  }
}

TEST_P(TableProcesses, ATableLockHoldsUntilTheOtherProgramEnds) {
  for (bool killed : {false, true}) {
    test_env env;
    table& t = staff(env);
    peer other(env, {"kody", "lock-table"});
    ASSERT_EQ(other.result(), "1");
    ASSERT_TRUE(t.go_to(1));
    EXPECT_FALSE(FILE_LOCK(env.rt));
    EXPECT_FALSE(REC_LOCK(env.rt));
    {
      error_recorder log(env.rt);
      EXPECT_FALSE(t.replace("nazwisko", std::string("Nowak")));
      EXPECT_FALSE(t.append_blank());
      EXPECT_THAT(log.numbers(), ElementsAre(table_err::file_locked, table_err::file_locked));
    }
    EXPECT_EQ(t.reccount(), 3);
    if (killed)
      other.kill();
    else
      other.finish();
    peer::ended();
    EXPECT_TRUE(FILE_LOCK(env.rt)) << "killed: " << killed;
    EXPECT_TRUE(t.append_blank());
  }
}

TEST_P(TableProcesses, ExclusiveUseKeepsTheOtherProgramOut) {
  test_env env;
  staff(env);
  env.rt.tables().close_all();
  {
    peer other(env, {"kody", "open-exclusive"});
    ASSERT_EQ(other.result(), "1");
    EXPECT_FALSE(OPEN_DBF(env.rt, "kody"));
    EXPECT_FALSE(env.rt.tables().used("kody"));
    other.kill();
    peer::ended();
    EXPECT_TRUE(OPEN_DBF(env.rt, "kody"));
  }
  // And the other way round: our shared use keeps its exclusive opening out.
  peer other(env, {"kody", "open-exclusive"});
  EXPECT_EQ(other.result(), "0");
}

TEST_P(TableProcesses, AWriteIsThereForTheOtherProgramWhenTheCallReturns) {
  test_env env;
  table& t = staff(env);
  ASSERT_TRUE(t.go_to(1));
  EXPECT_EQ(t.text("nazwisko"), std::string(25, ' '));
  {
    // Killed the moment it answers: what it wrote is on disk already.
    peer other(env, {"kody", "replace", "1", "nazwisko", "Kowalska"});
    ASSERT_EQ(other.result(), "1");
    other.kill();
  }
  // Read from the record this program stood on all along, without moving.
  EXPECT_EQ(rtrim(t.text("nazwisko")), "Kowalska");
  EXPECT_EQ(t.recno(), 1);

  ASSERT_TRUE(t.go_to(2));
  ASSERT_TRUE(t.replace("nazwisko", std::string("Zażółć")));
  ASSERT_TRUE(t.append({{"kod", std::string("DORO")}, {"nazwisko", std::string("Nowa")}}));
  peer reader(env, {"kody", "read", "2", "nazwisko"});
  EXPECT_EQ(reader.result(), "Zażółć");
  peer appended(env, {"kody", "read", "4", "nazwisko"});
  EXPECT_EQ(appended.result(), "Nowa");
}

// Three other programs add to counters, each under its record's lock, one write after another
// on a disk that takes its time over each (10 ms a sync; SQLite syncs three times a write).
// The file is then free only for moments between their writes; this program, which locks
// nothing, reads all the while, and each read waits for the writes in its way instead of
// failing. Nothing written is lost.
TEST_P(TableProcesses, AReaderGetsItsTurnBetweenOtherProgramsWrites) {
  test_env env;
  table& t = make_table(env, "liczniki", "n N(10)");
  constexpr int writers = 3;
  for (int i = 0; i < writers; ++i) ASSERT_TRUE(t.append({{"n", 0.0}}));
  std::vector<std::unique_ptr<peer>> others;
  for (int i = 0; i < writers; ++i)
    others.push_back(std::make_unique<peer>(
        env, std::vector<std::string>{"liczniki", "increment", std::to_string(i + 1), "n", "10"}));
  for (auto& o : others) ASSERT_EQ(o->result(), "1");
  for (auto& o : others) o->say("go");
  error_recorder log(env.rt);
  // A hundred reads at least, and on until every writer has written a few times while this
  // program read.
  std::vector<double> seen(writers, 0.0);
  auto writing = [&] { return *std::min_element(seen.begin(), seen.end()) < 5; };
  for (int i = 0; (i < 100 || writing()) && i < 5000; ++i) {
    long rec = i % writers + 1;
    ASSERT_TRUE(t.go_to(rec)) << "read " << i;
    // A counter only grows.
    double n = t.number("n");
    EXPECT_GE(n, seen[static_cast<std::size_t>(rec - 1)]);
    seen[static_cast<std::size_t>(rec - 1)] = n;
  }
  EXPECT_FALSE(writing());
  EXPECT_THAT(log.numbers(), ElementsAre());
  std::vector<std::string> done;
  for (auto& o : others) done.push_back(o->last_words());
  for (int i = 0; i < writers; ++i) {
    ASSERT_TRUE(t.go_to(i + 1));
    EXPECT_EQ(done[static_cast<std::size_t>(i)],
              "done " + std::to_string(static_cast<long>(t.number("n"))));
  }
}

}  // namespace
}  // namespace hlv
