// ctest: integration
// Several tablets, each a program of its own (intake_peer.cpp), take intakes of the same few
// orders through one exchange folder while the office writes into it too: every notes line a
// tablet or the office wrote is in the order's record at the end, nothing waits in any
// outbox, and nothing temporary is left in the exchange folder. A tablet that dies holding
// the lock of a record costs the others con_blk seconds, not an intake.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "intake/akt_zlec.h"
#include "intake/c_zlec.h"
#include "intake/intake_record.h"
#include "support/exchange_place.h"
#include "support/intake_screens.h"
#include "support/servers.h"
#include "support/typical_intake.h"

extern char** environ;

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::ftp_server_kind;
using steady = std::chrono::steady_clock;

using test::place_kind;

// The exchange folder of one test, and how a tablet reaches it.
struct exchange : test::exchange_place {
  using exchange_place::exchange_place;
  std::vector<std::string> peer_args() const {
    if (!server) return {"share=" + share.path().string()};
    const test::ftp_target& t = server->target();
    return {"ftp=" + t.host, "user=" + t.user, "password=" + t.password,
            "folder=" + t.folder + t.tag, "timeout=3"};
  }
};

// A tablet program, started now; what it prints comes line by line.
class tablet {
 public:
  tablet(int number, const std::vector<std::string>& args) : number_(number) {
    fs::create_directories(work_.path());
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> argv = {HLV_INTAKE_PEER, "work=" + work_.path().string(),
                                     "tablet=" + std::to_string(number)};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> c_argv;
    for (auto& a : argv) c_argv.push_back(a.data());
    c_argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    std::string err = (work_.path() / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int rc = ::posix_spawn(&pid_, c_argv[0], &fa, nullptr, c_argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      throw std::runtime_error("cannot start the tablet program");
    }
    from_ = out[0];
    ::fcntl(from_, F_SETFL, O_NONBLOCK);
  }
  ~tablet() {
    if (pid_ > 0) kill();
    if (from_ >= 0) ::close(from_);
  }
  tablet(const tablet&) = delete;
  tablet& operator=(const tablet&) = delete;

  int number() const { return number_; }
  pid_t pid() const { return pid_; }
  int fd() const { return from_; }
  // Takes what it printed since the last call.
  void read_available() {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(from_, buf, sizeof buf);
      if (n > 0) {
        pending_.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) eof_ = true;
      break;
    }
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lines_.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines "intake T1-3 order 920003 sent" printed so far.
  int intakes_told() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const std::string& l) {
      return l.starts_with("intake ");
    }));
  }
  std::optional<std::string> summary() const {
    for (const auto& l : lines_)
      if (l.starts_with("summary ")) return l;
    return std::nullopt;
  }
  bool ended() {
    if (pid_ <= 0) return true;
    read_available();
    if (!eof_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    return true;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    read_available();
  }
  // What it said on its standard error (its message boxes), for a failure's output.
  std::string errors() const {
    std::error_code ec;
    if (!fs::exists(work_.path() / "stderr.txt", ec)) return {};
    return test::read_bytes(work_.path() / "stderr.txt");
  }
  // Records still waiting in its outbox.
  std::vector<std::string> outbox() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work_.path() / "doks_000012", ec)) {
      std::string n = e.path().filename().string();
      if (n.starts_with("z_") && n.ends_with(".zlc")) out.push_back(n);
    }
    return out;
  }

 private:
  int number_;
  test::temp_folder work_;
  pid_t pid_ = -1;
  int from_ = -1;
  bool eof_ = false;
  std::string pending_;
  std::vector<std::string> lines_;
};

// "summary tablet=1 intakes=16 waiting=0 messages=3" by its fields.
std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(start, end - start);
    if (auto eq = word.find('='); eq != std::string::npos)
      out[word.substr(0, eq)] = word.substr(eq + 1);
    start = end + 1;
  }
  return out;
}

std::string notes_line(const std::string& text) {
  return "UWAGI     |" + text;
}

std::vector<std::string> lines_without_sum(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& l : test::lines_of_text(text))
    if (!l.starts_with("C_SUM=")) out.push_back(l);
  return out;
}

std::string signed_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return test::signed_record(text);
}

// The office's program: it adds a notes line to an order, either into the record itself or
// into the notes file, and writes every file whole (a name no tablet takes, renamed into
// place). It keeps to the tablets' lock of the record while it does: an office that did not
// could have its rewrite replaced by a tablet's rename of a merge that had not seen it, which
// no tablet can prevent.
class office {
 public:
  explicit office(const exchange& x) : x_(x) {}

  void first_record(int order) {
    char number[8];
    std::snprintf(number, sizeof number, "%06d", order);
    std::string line = "BIURO-start-" + std::to_string(order);
    write_whole(x_.file(intake_record_name(order)),
                signed_lines({"TIME_REJ  |2026.12.21 15:00:00", "PRACOWNIK |    90",
                              "ZLECENIE  |" + std::string(number), "LICZNIK   |   61000",
                              notes_line(line), "ZNAK      |   10   20"}));
    written_.push_back({order, line, false});
  }

  // One more line; false when a tablet held the record's lock just then.
  bool add_line(int order, bool in_notes_file) {
    std::string record = intake_record_name(order);
    fs::path lock = x_.file("hlvlock_" + record);
    std::error_code ec;
    if (!fs::create_directory(lock, ec)) return false;
    // Its folders belong to the server's user, as a tablet's do, so that a tablet can remove
    // them should the office stop in the middle.
    x_.hand_over(lock);
    fs::path token = lock / ("biuro_" + std::to_string(++takings_));
    if (!fs::create_directory(token, ec)) return false;  // the lock went meanwhile
    x_.hand_over(token);
    std::string line = "BIURO-" + std::to_string(written_.size());
    std::vector<std::string> lines = lines_without_sum(test::read_bytes(x_.file(record)));
    if (in_notes_file) {
      // The notes as the office wants them now: those of a notes file no tablet has taken
      // yet, else the record's, and the new line.
      fs::path notes = x_.file(intake_notes_name(order));
      std::vector<std::string> out;
      if (fs::exists(notes)) {
        out = lines_without_sum(test::read_bytes(notes));
      } else {
        for (const auto& l : lines)
          if (l.starts_with("UWAGI")) out.push_back(l);
      }
      out.push_back(notes_line(line));
      if (!still_held(token)) return false;
      write_whole(notes, signed_lines(out));
    } else {
      auto at = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.starts_with("ZNAK"); });
      lines.insert(at, notes_line(line));
      if (!still_held(token)) return false;
      write_whole(x_.file(record), signed_lines(lines));
    }
    written_.push_back({order, line, in_notes_file});
    // Its own token first: a lock that a tablet took for one left behind, and that another
    // took anew since, is not the office's to remove.
    if (fs::remove(token, ec)) fs::remove(lock, ec);
    return true;
  }

  struct line_written {
    int order;
    std::string text;
    bool in_notes_file;
  };
  const std::vector<line_written>& written() const { return written_; }

 private:
  void write_whole(const fs::path& p, const std::string& bytes) { x_.office_writes(p, bytes); }
  // Just before it renames a file into place, as a tablet does: its token still in the lock
  // (a process that stood still for con_blk seconds may have lost it).
  static bool still_held(const fs::path& token) {
    std::error_code ec;
    return fs::is_directory(token, ec);
  }
  const exchange& x_;
  int takings_ = 0;
  std::vector<line_written> written_;
};

// Makes what a tablet killed while it held the record's lock leaves: the lock folder with
// its token inside.
void leave_dead_lock(const exchange& x, int order) {
  fs::path lock = x.file("hlvlock_" + intake_record_name(order));
  fs::create_directories(lock / "t0dead0beef_99999");
  x.hand_over(lock);
  x.hand_over(lock / "t0dead0beef_99999");
}

// Whether a lock folder of the exchange folder holds the token of process `pid`.
bool holds_a_lock(const exchange& x, const std::vector<int>& orders, pid_t pid) {
  std::string ending = "_" + std::to_string(pid);
  std::error_code ec;
  for (int order : orders)
    for (const auto& e : fs::directory_iterator(x.file("hlvlock_" + intake_record_name(order)), ec))
      if (e.path().filename().string().ends_with(ending)) return true;
  return false;
}

struct run_settings {
  int tablets = 3;
  int intakes = 16;
  std::vector<int> orders;
  bool office_writes = true;
  bool dead_lock = false;
  // The tablet killed once it has told this many intakes and is seen holding a lock (or
  // at the latest three intakes later); 0: none.
  int kill_tablet = 0;
  int kill_after = 0;
  // What an advisor spends at the car between a card's opening and ZAPISZ.
  int pause_ms = 80;
};

struct run_outcome {
  bool killed_in_lock = false;
  std::vector<std::string> killed_sent;  // lines the killed tablet had delivered
};

void run_tablets(const exchange& x, const run_settings& s, run_outcome& outcome) {
  office biuro(x);
  for (int order : s.orders) biuro.first_record(order);
  if (s.dead_lock) leave_dead_lock(x, s.orders.front());

  test::temp_folder start;
  fs::path go = start / "go";
  std::string orders;
  for (int o : s.orders) orders += (orders.empty() ? "" : ",") + std::to_string(o);
  std::vector<std::unique_ptr<tablet>> tablets;
  for (int t = 1; t <= s.tablets; ++t) {
    std::vector<std::string> args = x.peer_args();
    // Locks a killed tablet left go after two seconds.
    for (std::string a :
         {"intakes=" + std::to_string(s.intakes), "orders=" + orders, "go=" + go.string(),
          std::string("blk=2"), "pause=" + std::to_string(s.pause_ms)})
      args.push_back(a);
    tablets.push_back(std::make_unique<tablet>(t, args));
  }
  test::write_bytes(go, "");

  auto deadline = steady::now() + std::chrono::seconds(150);
  auto next_office = steady::now();
  std::size_t office_turn = 0;
  int killed = 0;
  for (;;) {
    bool all_ended = true;
    for (auto& t : tablets) all_ended &= t->ended();
    if (all_ended) break;
    ASSERT_LT(steady::now(), deadline) << "the tablets did not end";
    tablet* victim =
        s.kill_tablet ? tablets[static_cast<std::size_t>(s.kill_tablet - 1)].get() : nullptr;
    if (victim && !killed && victim->intakes_told() >= s.kill_after) {
      bool in_lock = holds_a_lock(x, s.orders, victim->pid());
      if (in_lock || victim->intakes_told() >= s.kill_after + 3) {
        victim->kill();
        killed = victim->number();
        outcome.killed_in_lock = in_lock;
      }
      // Looked at again almost at once: a lock is held for a few milliseconds.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    if (s.office_writes && steady::now() >= next_office) {
      int order = s.orders[office_turn % s.orders.size()];
      if (biuro.add_line(order, office_turn % 3 == 1)) ++office_turn;
      next_office = steady::now() + std::chrono::milliseconds(120);
    }
    std::vector<pollfd> fds;
    for (auto& t : tablets)
      if (t->pid() > 0) fds.push_back({t->fd(), POLLIN, 0});
    ::poll(fds.data(), fds.size(), 20);
  }

  // Every line, where it should be: a tablet's line in the record of the order it cycled to,
  // an office line in its order's record, or one of a notes file still in the exchange folder
  // that no tablet has opened since.
  std::map<int, std::set<std::string>> in_record, in_notes;
  for (int order : s.orders) {
    std::string text = test::read_bytes(x.file(intake_record_name(order)));
    EXPECT_EQ(checksum_of_record(text), checksum_check::matches) << order;
    for (const auto& l : test::lines_of_text(text)) {
      // Each line once: a record sent twice, or merged with itself, would repeat lines.
      if (l.starts_with("UWAGI") && !in_record[order].insert(l).second)
        ADD_FAILURE() << "twice in the record of order " << order << ": " << l;
    }
    if (fs::exists(x.file(intake_notes_name(order))))
      for (const auto& l : test::lines_of_text(test::read_bytes(x.file(intake_notes_name(order)))))
        if (l.starts_with("UWAGI")) in_notes[order].insert(l);
  }
  std::vector<std::string> missing;
  auto expect_line = [&](int order, const std::string& text, bool may_wait_in_notes) {
    std::string l = notes_line(text);
    if (in_record[order].count(l) || (may_wait_in_notes && in_notes[order].count(l))) return;
    missing.push_back(text + " (order " + std::to_string(order) + ")");
  };
  for (auto& t : tablets) {
    if (t->number() == killed) {
      for (const auto& l : t->lines()) {
        // "intake T3-4 order 920004 sent"
        if (!l.starts_with("intake ") || !l.ends_with(" sent")) continue;
        std::string line = l.substr(7, l.find(' ', 7) - 7);
        int n = std::stoi(line.substr(line.find('-') + 1));
        expect_line(s.orders[static_cast<std::size_t>(n - 1) % s.orders.size()], line, false);
        outcome.killed_sent.push_back(line);
      }
      continue;
    }
    SCOPED_TRACE(testing::Message() << "tablet " << t->number() << ":\n" << t->errors());
    std::map<std::string, std::string> summary = fields(t->summary().value_or(""));
    EXPECT_EQ(summary["intakes"], std::to_string(s.intakes));
    EXPECT_EQ(summary["waiting"], "0");
    EXPECT_EQ(t->outbox(), std::vector<std::string>{});
    for (int n = 1; n <= s.intakes; ++n)
      expect_line(s.orders[static_cast<std::size_t>(n - 1) % s.orders.size()],
                  "T" + std::to_string(t->number()) + "-" + std::to_string(n), false);
  }
  for (const auto& w : biuro.written()) expect_line(w.order, w.text, w.in_notes_file);
  // And nothing else: no line of another order's, none made up.
  std::map<int, std::set<std::string>> allowed;
  for (int t = 1; t <= s.tablets; ++t)
    for (int n = 1; n <= s.intakes; ++n)
      allowed[s.orders[static_cast<std::size_t>(n - 1) % s.orders.size()]].insert(
          notes_line("T" + std::to_string(t) + "-" + std::to_string(n)));
  for (const auto& w : biuro.written()) allowed[w.order].insert(notes_line(w.text));
  for (const auto& [order, lines] : in_record)
    for (const auto& l : lines)
      EXPECT_TRUE(allowed[order].count(l)) << "order " << order << " holds " << l;
  auto into_notes = std::count_if(biuro.written().begin(), biuro.written().end(),
                                  [](const office::line_written& w) { return w.in_notes_file; });
  EXPECT_EQ(missing, std::vector<std::string>{})
      << "the office wrote " << biuro.written().size() << " lines, " << into_notes
      << " of them into notes files";
  if (s.kill_tablet) {
    EXPECT_EQ(killed, s.kill_tablet);
  }

  for (const auto& e : fs::directory_iterator(x.folder())) {
    std::string n = e.path().filename().string();
    EXPECT_FALSE(n.find(".tmp") != std::string::npos || n.find("hlvtmp_") != std::string::npos ||
                 n.find("hlvlock_") != std::string::npos || n.find("biuro~") != std::string::npos)
        << "left in the exchange folder: " << n;
  }
}

const char* name_of(place_kind k) {
  return k == place_kind::pyftpdlib   ? "pyftpdlib"
         : k == place_kind::pure_ftpd ? "pure-ftpd"
                                      : "share";
}

// Why the kind does not run in this pass: pure-ftpd needs root and its package; the pass run
// against pure-ftpd (HLV_TEST_FTP_SERVER) is there for it alone, the others ran in the first.
std::optional<std::string> not_here(place_kind k) {
  if (k == place_kind::pure_ftpd) return test::ftp_server_unavailable(ftp_server_kind::pure_ftpd);
  if (test::ftp_server_kind_from_environment() == ftp_server_kind::pure_ftpd)
    return std::string("run in the pass against pyftpdlib");
  return std::nullopt;
}

// Three tablets, twenty intakes each over four orders, the office adding lines to the records
// and writing notes files, and the lock of the first order left by a tablet that died before
// they started.
void tablets_and_office(place_kind k) {
  if (auto why = not_here(k)) GTEST_SKIP() << *why;
  SCOPED_TRACE(name_of(k));
  exchange x(k);
  run_settings s;
  s.intakes = 20;
  s.orders = {920001, 920002, 920003, 920004};
  s.dead_lock = true;
  run_outcome o;
  run_tablets(x, s, o);
}

// Three tablets over three orders; the third is killed while it holds the lock of a record
// (when it is seen so within three intakes after its fourth; otherwise it is killed anyway).
// The other two deliver every intake, and what the killed one had delivered stays.
void tablet_killed(place_kind k) {
  if (auto why = not_here(k)) GTEST_SKIP() << *why;
  SCOPED_TRACE(name_of(k));
  exchange x(k);
  run_settings s;
  s.intakes = 15;
  s.orders = {930001, 930002, 930003};
  s.office_writes = false;
  s.kill_tablet = 3;
  s.kill_after = 4;
  run_outcome o;
  run_tablets(x, s, o);
  EXPECT_GE(o.killed_sent.size(), 1u);
  std::cout << "killed " << (o.killed_in_lock ? "holding a lock" : "outside a lock") << " after "
            << o.killed_sent.size() << " delivered intakes\n";
}

// The smallest case of the office's notes file meeting a tablet's intake, in one process: the
// office writes its notes file (the record's notes as it read them, and a line of its own)
// while a card is open; the card's ZAPISZ sends its line with the office's, and the notes
// file leaves the exchange folder; the next opening of the order, on that tablet or on
// another one that never had the order open, keeps both.
TEST(IntakeConcurrency, NotesFileWrittenWhileACardIsOpenDropsNoLine) {
  for (bool other_tablet : {false, true}) {
    SCOPED_TRACE(other_tablet ? "opened next on another tablet" : "opened next on the same tablet");
    test::intake_env first, second;
    first.use_share();
    second.use_share();
    second.rt.vars().set("con_pth", first.share.path().string());
    first.put_in_share(
        "z_940001.zlc",
        signed_lines({"LICZNIK   |   61000", notes_line("BIURO-start"), "ZNAK      |   10   20"}));
    c_zlec rows;
    test::no_checklist nav;
    {
      akt_zlec card(first.rt, rows, nav, 940001, 2);
      card.open();
      ASSERT_EQ(card.notes(), "BIURO-start\r\n");
      card.notes_edited(card.notes() + "T1-1");
      first.put_in_share("u_940001.zlc",
                         signed_lines({notes_line("BIURO-start"), notes_line("BIURO-1")}));
      first.clk.advance_seconds(60);
      card.save();
    }
    auto uwagi = [&] {
      std::set<std::string> out;
      for (const auto& l : test::lines_of_text(test::read_bytes(first.share / "z_940001.zlc")))
        if (l.starts_with("UWAGI")) out.insert(l);
      return out;
    };
    ASSERT_EQ(uwagi(), (std::set<std::string>{notes_line("BIURO-start"), notes_line("T1-1"),
                                              notes_line("BIURO-1")}));
    EXPECT_FALSE(fs::exists(first.share / "u_940001.zlc"));
    test::intake_env& next = other_tablet ? second : first;
    next.clk.advance_seconds(120);
    akt_zlec card(next.rt, rows, nav, 940001, 2);
    card.open();
    card.notes_edited(card.notes() + "T2-1");
    card.save();
    EXPECT_EQ(uwagi(), (std::set<std::string>{notes_line("BIURO-start"), notes_line("T1-1"),
                                              notes_line("BIURO-1"), notes_line("T2-1")}));
    EXPECT_FALSE(fs::exists(first.share / "u_940001.zlc"));
  }
}

TEST(IntakeConcurrency, TabletsAndOfficePyftpdlib) {
  tablets_and_office(place_kind::pyftpdlib);
}
TEST(IntakeConcurrency, TabletsAndOfficePureFtpd) {
  tablets_and_office(place_kind::pure_ftpd);
}
TEST(IntakeConcurrency, TabletsAndOfficeShare) {
  tablets_and_office(place_kind::share);
}
TEST(IntakeConcurrency, TabletKilledHoldingTheLockPyftpdlib) {
  tablet_killed(place_kind::pyftpdlib);
}
TEST(IntakeConcurrency, TabletKilledHoldingTheLockPureFtpd) {
  tablet_killed(place_kind::pure_ftpd);
}
TEST(IntakeConcurrency, TabletKilledHoldingTheLockShare) {
  tablet_killed(place_kind::share);
}

}  // namespace
}  // namespace hlv
