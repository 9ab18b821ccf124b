// ctest: integration
// Each way the exchange fails, met at each step of the workflow that meets it, on each kind of
// exchange folder: once the fault is mended and the board's outbox has run, the intake the
// advisor saved is in the exchange folder whole and once, with everything the office wrote
// meanwhile, nothing temporary is left there, and the advisor was told while it failed.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "intake/akt_zlec.h"
#include "intake/main_t.h"
#include "intake/outbox.h"
#include "support/exchange_place.h"
#include "support/intake_screens.h"
#include "support/servers.h"
#include "support/typical_intake.h"
#include "workshop/advisors.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::ftp_server_kind;

enum class fault {
  server_down,    // the FTP server stopped; the share's folder gone away
  login_refused,  // a wrong password
  read_only,      // an exchange folder that may be read, not written
  disk_full,      // the server refuses every upload
  upload_cut,     // the server ends in the middle of an upload, half the file stored
  download_451,   // one download of the record refused with 451
  download_550,   // the same with 550, which must not be taken for "no such file"
  silent,         // a server that accepts the connection and never answers
};
enum class step { opening, save, round_by_activation, round_by_timer };
using test::place_kind;

constexpr fault all_faults[] = {fault::server_down,  fault::login_refused, fault::read_only,
                                fault::disk_full,    fault::upload_cut,    fault::download_451,
                                fault::download_550, fault::silent};
constexpr step all_steps[] = {step::opening, step::save, step::round_by_activation,
                              step::round_by_timer};

const char* name_of(fault f) {
  switch (f) {
    case fault::server_down:
      return "server down";
    case fault::login_refused:
      return "login refused";
    case fault::read_only:
      return "read-only folder";
    case fault::disk_full:
      return "full disk";
    case fault::upload_cut:
      return "upload cut";
    case fault::download_451:
      return "download refused 451";
    case fault::download_550:
      return "download refused 550";
    case fault::silent:
      break;
  }
  return "silent server";
}

const char* name_of(step s) {
  switch (s) {
    case step::opening:
      return "card opening";
    case step::save:
      return "ZAPISZ";
    case step::round_by_activation:
      return "outbox round by activation";
    case step::round_by_timer:
      break;
  }
  return "outbox round by timer";
}

const char* name_of(place_kind k) {
  return k == place_kind::pyftpdlib   ? "pyftpdlib"
         : k == place_kind::pure_ftpd ? "pure-ftpd"
                                      : "share";
}

// Why a fault cannot be made on a kind of exchange folder, or nothing when it can.
std::optional<std::string> not_made_on(place_kind k, fault f) {
  if (k == place_kind::share) {
    switch (f) {
      case fault::server_down:
        return std::nullopt;  // the share's folder goes away and comes back
      case fault::read_only:
        // Root writes into a folder of mode 0555 all the same.
        if (::geteuid() == 0) return "root ignores a share folder's permissions";
        return std::nullopt;
      case fault::disk_full:
        // A full share and a full tablet disk are one disk here; the card's own test holds
        // the intake that cannot be written.
        return "the share lies on the tablet's own disk";
      default:
        // A login, a server's reply codes, a cut transfer and a server that does not answer
        // are things of a server.
        return "a share has no server";
    }
  }
  if (k == place_kind::pure_ftpd &&
      (f == fault::upload_cut || f == fault::download_451 || f == fault::download_550))
    return "pure-ftpd has no switch that cuts a transfer or refuses one download";
  return std::nullopt;
}

// The exchange folder of one kind, started once for all its cells, each cell on an order of
// its own.
struct matrix_place : test::exchange_place {
  using exchange_place::exchange_place;
  int next_order = 910001;
  std::set<std::string> leftovers_told;

  // The server's own folder, where its fault switches lie.
  fs::path server_root() const { return server->target().disk.parent_path(); }
  fs::path read_only_file(const std::string& name) const {
    return folder() / server->target().read_only / (prefix() + name);
  }
};

const std::string line_a = "UWAGI     |Biuro A: klient prosi o telefon";
const std::string line_b = "UWAGI     |Biuro B: dolac plynu do spryskiwaczy";
const std::string mark_a = "ZNAK      |   10   20";
const std::string mark_tablet = "ZNAK      |  300  200";

// The office's record of the order, A, or B: A with a notes line added. Neither sets a fuel
// level, so that the tablet's fuel and the office's notes never meet in one value.
std::string office_record(int order, bool with_b) {
  char number[8];
  std::snprintf(number, sizeof number, "%06d", order);
  std::string lines = "TIME_REJ  |2026.12.21 15:00:00\r\nPRACOWNIK |    90\r\nZLECENIE  |" +
                      std::string(number) + "\r\nLICZNIK   |   61000\r\n" + line_a + "\r\n";
  if (with_b) lines += line_b + "\r\n";
  lines += mark_a + "\r\n";
  return test::signed_record(lines);
}

struct cell_env : test::intake_env {
  explicit cell_env(const matrix_place& p) : place(p) {
    create_advisors(rt);
    set_advisor(rt, 2, {" Jan ", "Nowak  ", 7, 12});
    if (p.ftp()) {
      test::use_ftp_exchange(rt, p.server->target());
      rt.vars().set("net_connect_timeout", 2.0);
      rt.vars().set("net_response_timeout", 3.0);
      rt.vars().set("net_low_speed_time", 2.0);
    } else {
      rt.vars().set("con_on", 0.0);
      rt.vars().set("con_lok", 1.0);
      rt.vars().set("con_pth", p.share.path().string());
    }
    // con_blk stays 90 s: a lock that this tablet's cut upload left is its own, and the next
    // step removes it at once.
  }
  const matrix_place& place;
  c_zlec rows;
  test::no_checklist nav;
  test::no_board_screens screens;
  main_t board{rt, screens};
  int waiting_on_tile() const { return board.tiles()[1].waiting; }
  // Records in the outbox, by their files.
  std::vector<std::string> outbox_files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(advisor_folder())) {
      std::string n = e.path().filename().string();
      if (e.is_regular_file() && n.starts_with("z_") && n.ends_with(".zlc")) out.push_back(n);
    }
    return out;
  }
};

// What the user saw: every message and notice, for the failure output.
std::string shown(const recording_port& ui) {
  std::string out;
  for (const auto& e : ui.events()) {
    if (e.what == recording_port::event::message) out += "\n  message: " + e.msg.text;
    if (e.what == recording_port::event::notice) out += "\n  notice: " + e.note.text;
  }
  return out.empty() ? " nothing" : out;
}

// Whether a card's step told the advisor that the exchange did not go as it should: a message
// box, or the card's notice of why it does not start from the exchange folder's record. The
// notices every transfer shows ("Łączenie z serwerem...", "Nie można pobrać wskazanego
// pliku..." for a notes file that is not there) do not count.
bool card_told(const recording_port& ui) {
  for (const auto& e : ui.events()) {
    if (e.what == recording_port::event::message) return true;
    if (e.what == recording_port::event::notice &&
        (e.note.text.starts_with("Brak połączenia z wymianą") ||
         e.note.text.starts_with("Nie udało się odczytać zapisu z wymiany") ||
         e.note.text.starts_with("Zapis w wymianie jest uszkodzony")))
      return true;
  }
  return false;
}

std::vector<std::string> lines_with(const std::string& text, std::string_view key) {
  std::vector<std::string> out;
  for (const auto& l : test::lines_of_text(text))
    if (l.starts_with(key)) out.push_back(l);
  return out;
}

class cell {
 public:
  cell(matrix_place& p, fault f, int order) : p_(p), f_(f), order_(order), env_(p) {}

  void inject() {
    switch (f_) {
      case fault::server_down:
        if (p_.ftp())
          p_.server->stop();
        else
          fs::rename(p_.share.path(), away());
        break;
      case fault::login_refused:
        env_.rt.vars().set("con_pwd", p_.server->target().password + "x");
        break;
      case fault::read_only:
        if (p_.ftp()) {
          // The same records, seen through a folder the server lets nobody write.
          if (fs::exists(p_.file(name())))
            p_.office_writes(p_.read_only_file(name()), test::read_bytes(p_.file(name())));
          env_.rt.vars().set(
              "con_fol", p_.server->target().folder + p_.server->target().read_only + p_.prefix());
        } else {
          fs::permissions(p_.share.path(), fs::perms(0555));
        }
        break;
      case fault::disk_full:
        test::write_bytes(p_.server_root() / ".disk-full", "");
        // pure-ftpd takes its limit of disk use when it starts.
        if (p_.kind == place_kind::pure_ftpd) p_.server->restart();
        break;
      case fault::upload_cut:
        test::write_bytes(p_.server_root() / ".die-on-upload", "");
        break;
      case fault::download_451:
      case fault::download_550:
        test::write_bytes(
            p_.server_root() / ".fail-next-retr",
            std::string(f_ == fault::download_451 ? "451 " : "550 ") + p_.prefix() + name() + "\n");
        break;
      case fault::silent:
        silent_ = std::make_unique<test::silent_listener>();
        env_.rt.vars().set("con_name", "127.0.0.1:" + std::to_string(silent_->port()));
        break;
    }
  }

  void mend() {
    switch (f_) {
      case fault::server_down:
        if (p_.ftp())
          p_.server->restart();
        else
          fs::rename(away(), p_.share.path());
        break;
      case fault::login_refused:
        env_.rt.vars().set("con_pwd", p_.server->target().password);
        break;
      case fault::read_only:
        if (p_.ftp()) {
          env_.rt.vars().set("con_fol", p_.server->target().folder + p_.prefix());
          fs::remove(p_.read_only_file(name()));
        } else {
          fs::permissions(p_.share.path(), fs::perms(0755));
        }
        break;
      case fault::disk_full:
        fs::remove(p_.server_root() / ".disk-full");
        if (p_.kind == place_kind::pure_ftpd) p_.server->restart();
        break;
      case fault::upload_cut:
        fs::remove(p_.server_root() / ".die-on-upload");
        p_.server->restart();  // it ended in the middle of the upload
        break;
      case fault::download_451:
      case fault::download_550:
        fs::remove(p_.server_root() / ".fail-next-retr");  // when no download took it
        break;
      case fault::silent:
        env_.rt.vars().set("con_name", p_.server->target().host);
        silent_.reset();
        break;
    }
  }

  // A record that waits in the outbox: saved while the exchange could not be reached at all.
  void save_while_away(akt_zlec& card) {
    if (p_.ftp()) {
      env_.rt.vars().set("con_name", "127.0.0.1:" + std::to_string(test::free_loopback_port()));
      card.save();
      env_.rt.vars().set("con_name", p_.server->target().host);
    } else {
      env_.rt.vars().set("con_pth", (p_.share.path() / "nie_ma").string());
      card.save();
      env_.rt.vars().set("con_pth", p_.share.path().string());
    }
    ASSERT_EQ(env_.outbox_files(), std::vector<std::string>{name()});
  }

  // The tablet's side of the intake, which meets the office's in no value: a fuel level and a
  // damage mark.
  static void edit(akt_zlec& card) {
    card.tap(card_toggle::fuel_75);
    card.tap_picture(300, 200);
  }

  void run(step s) {
    p_.office_writes(p_.file(name()), office_record(order_, false));
    akt_zlec card(env_.rt, env_.rows, env_.nav, order_, 2);
    switch (s) {
      case step::opening:
        inject();
        env_.ui.clear();
        card.open();
        EXPECT_TRUE(card_told(env_.ui)) << "the opening showed" << shown(env_.ui);
        mend();
        p_.office_writes(p_.file(name()), office_record(order_, true));
        env_.clk.advance_seconds(60);
        edit(card);
        card.save();
        EXPECT_TRUE(card.closed());
        break;
      case step::save:
        card.open();
        edit(card);
        p_.office_writes(p_.file(name()), office_record(order_, true));
        inject();
        env_.ui.clear();
        env_.clk.advance_seconds(60);
        card.save();
        EXPECT_TRUE(card.closed());
        EXPECT_TRUE(card_told(env_.ui)) << "ZAPISZ showed" << shown(env_.ui);
        EXPECT_EQ(env_.outbox_files(), std::vector<std::string>{name()});
        mend();
        break;
      case step::round_by_activation:
      case step::round_by_timer:
        card.open();
        edit(card);
        env_.clk.advance_seconds(60);
        save_while_away(card);
        p_.office_writes(p_.file(name()), office_record(order_, true));
        inject();
        env_.ui.clear();
        round(s);
        {
          SCOPED_TRACE("the round while the fault lasts");
          EXPECT_TRUE(env_.ui.messages().empty()) << "the round showed" << shown(env_.ui);
          std::string last = env_.ui.notices().empty() ? "" : env_.ui.notices().back().text;
          EXPECT_TRUE(last.starts_with("Przyjęcia czekające na wysłanie: 1."))
              << "the round showed" << shown(env_.ui);
          EXPECT_EQ(env_.waiting_on_tile(), 1);
          EXPECT_EQ(env_.outbox_files(), std::vector<std::string>{name()});
        }
        mend();
        break;
    }
    env_.clk.advance_seconds(60);
    env_.ui.clear();
    round(s == step::round_by_timer ? s : step::round_by_activation);
    expect_delivered();
  }

 private:
  std::string name() const { return intake_record_name(order_); }
  fs::path away() const { return p_.share.path().string() + ".weg"; }
  void round(step s) {
    if (s == step::round_by_timer)
      env_.board.outbox_timer();
    else
      env_.board.activate();
  }

  void expect_delivered() {
    EXPECT_TRUE(env_.ui.messages().empty()) << "the last round showed" << shown(env_.ui);
    EXPECT_EQ(env_.outbox_files(), std::vector<std::string>{})
        << "the last round showed" << shown(env_.ui);
    EXPECT_EQ(env_.waiting_on_tile(), 0);
    ASSERT_TRUE(fs::exists(p_.file(name())));
    std::string text = test::read_bytes(p_.file(name()));
    EXPECT_EQ(checksum_of_record(text), checksum_check::matches);
    // The office's odometer, notes and mark, and the tablet's fuel and mark.
    EXPECT_EQ(lines_with(text, "LICZNIK"), std::vector<std::string>{"LICZNIK   |   61000"});
    EXPECT_EQ(lines_with(text, "PALIWO"), std::vector<std::string>{"PALIWO    | 75"});
    EXPECT_EQ(lines_with(text, "UWAGI"), (std::vector<std::string>{line_a, line_b}));
    std::vector<std::string> marks = lines_with(text, "ZNAK");
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<std::string>{mark_a, mark_tablet}));
    EXPECT_EQ(lines_with(text, "ZLECENIE"),
              std::vector<std::string>{"ZLECENIE  |" + name().substr(2, 6)});
    // Once: a further round has nothing to send and leaves the record as it is.
    EXPECT_EQ(outbox_round(env_.rt).sent, 0);
    EXPECT_EQ(test::read_bytes(p_.file(name())), text);
    for (const auto& e : fs::directory_iterator(p_.folder())) {
      std::string n = e.path().filename().string();
      bool temporary = n.find(".tmp") != std::string::npos ||
                       n.find("hlvtmp_") != std::string::npos ||
                       n.find("hlvlock_") != std::string::npos;
      // Told once, at the cell that left it.
      if (temporary && p_.leftovers_told.insert(n).second)
        ADD_FAILURE() << "left in the exchange folder: " << n;
    }
  }

  matrix_place& p_;
  fault f_;
  int order_;
  cell_env env_;
  std::unique_ptr<test::silent_listener> silent_;
};

void run_matrix(place_kind k) {
  matrix_place place(k);
  for (fault f : all_faults) {
    if (not_made_on(k, f)) continue;
    for (step s : all_steps) {
      int order = place.next_order++;
      SCOPED_TRACE(testing::Message() << name_of(k) << ", " << name_of(f) << ", " << name_of(s)
                                      << " (order " << order << ")");
      cell c(place, f, order);
      c.run(s);
    }
  }
}

// The pyftpdlib and share cells run in the first pass of the integration tests; the pass run
// against pure-ftpd (HLV_TEST_FTP_SERVER) is there for the pure-ftpd ones.
bool pure_ftpd_pass() {
  return test::ftp_server_kind_from_environment() == ftp_server_kind::pure_ftpd;
}

TEST(IntakeFaults, Pyftpdlib) {
  if (pure_ftpd_pass()) GTEST_SKIP() << "run in the pass against pyftpdlib";
  run_matrix(place_kind::pyftpdlib);
}

TEST(IntakeFaults, PureFtpd) {
  if (auto why = test::ftp_server_unavailable(ftp_server_kind::pure_ftpd)) GTEST_SKIP() << *why;
  run_matrix(place_kind::pure_ftpd);
}

TEST(IntakeFaults, Share) {
  if (pure_ftpd_pass()) GTEST_SKIP() << "run in the pass against pyftpdlib";
  run_matrix(place_kind::share);
}

}  // namespace
}  // namespace hlv
