// ctest: integration
// Whole intakes over a real FTP server on 127.0.0.1: ours, or the one HLV_TEST_FTP names.
#include <gtest/gtest.h>

#include <chrono>

#include "family/net/internet.h"
#include "intake/main_t.h"
#include "intake/outbox.h"
#include "support/intake_screens.h"
#include "support/message_matcher.h"
#include "support/servers.h"
#include "support/typical_intake.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// The office's side: the server's folder on disk when the server is ours, otherwise FTP
// transfers of its own (binary, so that they change no byte).
struct ftp_side : test::exchange_side {
  explicit ftp_side(const test::ftp_target& target) : t(target) {}
  const test::ftp_target& t;
  test::test_env scratch;
  bool keeps_line_ends() const override { return false; }
  std::string remote(const std::string& name) const { return t.folder + t.tag + name; }
  void put(const std::string& name, const std::string& bytes) override {
    if (!t.disk.empty()) return test::write_bytes(t.disk / (t.tag + name), bytes);
    test::write_bytes(scratch.tmp / name, bytes);
    ASSERT_TRUE(FtpPut(scratch.rt, t.host, t.user, t.password, (scratch.tmp / name).string(),
                       remote(name), 2));
  }
  std::optional<std::string> get(const std::string& name) override {
    if (!t.disk.empty()) {
      if (!fs::exists(t.disk / (t.tag + name))) return std::nullopt;
      return test::read_bytes(t.disk / (t.tag + name));
    }
    fs::remove(scratch.tmp / name);
    if (!FtpGet(scratch.rt, t.host, t.user, t.password, remote(name), (scratch.tmp / name).string(),
                2))
      return std::nullopt;
    return test::read_bytes(scratch.tmp / name);
  }
};

TEST(IntakeFtp, TypicalIntake) {
  test::test_ftp server;
  test::intake_env env;
  test::use_ftp_exchange(env.rt, server.target());
  ftp_side office(server.target());
  test::typical_intake(env, office);
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST(IntakeFtp, ServerDownShowsTheProbeMessageAndTheLastList) {
  test::own_ftp_server own;
  test::intake_env env;
  test::use_ftp_exchange(env.rt, own.target());
  own.stop();
  test::write_bytes(env.advisor_folder() / "zlecenia.txt",
                    test::read_bytes(test::intake_data("zlecenia.txt")));
  test::model_screens screens(env.rt);
  zlecenia list(env.rt, screens, 2);
  list.activate();
  ASSERT_EQ(env.ui.messages().size(), 1u);
  message m = env.ui.messages()[0];
  EXPECT_THAT(m, test::is_message({.text = "Nie można nawiązać połączenia z serwerem...",
                                   .title = "Nic z tego...",
                                   .timeout_ms = 4000}));
  EXPECT_EQ(list.row_count(), 12u);
  EXPECT_EQ(list.info_line(), "");
  EXPECT_FALSE(env.ui.current_notice());
  auto notices = env.ui.notices();
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0].text, "Czekaj, trwa wyczytywanie aktualnej listy zleceń...");
  EXPECT_EQ(notices[1].text, "Nawiązywanie połączenia...");
}

TEST(IntakeFtp, FailedSendKeepsTheRecordForTheNextOpening) {
  test::intake_env env;
  c_zlec rows;
  ASSERT_TRUE(rows.read_file(test::intake_data("zlecenia.txt")));
  test::no_checklist nav;
  {
    test::own_ftp_server first;
    test::use_ftp_exchange(env.rt, first.target());
    akt_zlec card(env.rt, rows, nav, 4712, 2);
    card.open();
    // No record and no notes yet: one notice for each fetch, and an empty record sent.
    int missing = 0;
    for (const auto& n : env.ui.notices())
      missing += n.text == "Nie można pobrać wskazanego pliku...";
    EXPECT_EQ(missing, 2);
    EXPECT_TRUE(env.ui.messages().empty());
    EXPECT_TRUE(fs::exists(first.target().disk / (first.target().tag + "z_004712.zlc")));

    card.odometer_edited("88000");
    card.tap(card_toggle::fuel_25);
    card.tap_picture(12, 34);
    first.stop();  // the server goes away before "ZAPISZ"
    env.ui.clear();
    card.save();
    EXPECT_TRUE(card.closed());
    // One message for the whole save: that of the fetch that found the server gone.
    ASSERT_EQ(env.ui.messages().size(), 1u);
    message m = env.ui.messages()[0];
    EXPECT_THAT(m, test::is_message({.text = "Brak połączenia z serwerem: " + first.target().host,
                                     .title = "Nic z tego...",
                                     .timeout_ms = 4000}));
    ASSERT_TRUE(fs::exists(env.advisor_folder() / "z_004712.zlc"));
  }
  // Another server that holds no record: the card goes on from the one that stayed behind.
  test::own_ftp_server second;
  test::use_ftp_exchange(env.rt, second.target());
  env.clk.advance_seconds(120);
  akt_zlec again(env.rt, rows, nav, 4712, 2);
  again.open();
  EXPECT_EQ(again.odometer_text(), "88000");
  EXPECT_TRUE(again.selected(card_toggle::fuel_25));
  EXPECT_EQ(again.marks(), (std::vector<damage_mark>{{12, 34, true}}));
  EXPECT_FALSE(fs::exists(env.advisor_folder() / "z_004712.zlc"));
  std::string sent =
      test::read_bytes(second.target().disk / (second.target().tag + "z_004712.zlc"));
  auto lines = test::lines_of_text(sent);
  ASSERT_GE(lines.size(), 37u);
  EXPECT_EQ(lines[0], "TIME_REJ  |2026.12.22 09:32:00");
  EXPECT_EQ(lines[3], "LICZNIK   |   88000");
  EXPECT_EQ(lines[4], "PALIWO    | 25");
  EXPECT_EQ(lines[lines.size() - 2], "ZNAK      |   12   34");
}

// The office's notes through pure-ftpd, which sends a stored CR LF as CR CR LF and stores what
// it receives with LF alone: the card shows the notes as the office wrote them, and open/save
// cycles through that server do not make them grow.
TEST(IntakeFtp, TypicalIntakeThroughAServerThatConvertsLineEnds) {
  if (auto why = test::ftp_server_unavailable(test::ftp_server_kind::pure_ftpd))
    GTEST_SKIP() << *why;
  test::own_ftp_server server(test::ftp_server_kind::pure_ftpd);
  test::intake_env env;
  test::use_ftp_exchange(env.rt, server.target());
  ftp_side office(server.target());
  test::typical_intake(env, office);
  EXPECT_TRUE(env.ui.messages().empty());
  // Stored with LF alone, which the checksum does not count: the office still finds it whole.
  std::string stored = *office.get("z_004711.zlc");
  EXPECT_EQ(stored.find('\r'), std::string::npos);
  EXPECT_EQ(checksum_of_record(stored), checksum_check::matches);

  c_zlec rows;
  ASSERT_TRUE(rows.read_file(test::intake_data("zlecenia.txt")));
  test::no_checklist nav;
  for (int cycle = 0; cycle < 3; ++cycle) {
    akt_zlec card(env.rt, rows, nav, 4711, 2);
    card.open();
    EXPECT_EQ(card.notes(), "Wymienić pióra wycieraczek.\r\nKlient czeka.\r\n");
    card.save();
  }
  EXPECT_EQ(*office.get("z_004711.zlc"), stored);
}

// Line ends as the office's files reach the card through each server: pyftpdlib passes bytes
// as stored, so it is given what a converting server delivers (CR CR LF) or stores (LF
// alone); pure-ftpd converts a stored CR LF into CR CR LF itself. Whatever arrives, the card
// shows the office's notes and marks as written, the record it sends back carries each line
// once, and further open/save cycles change nothing.
TEST(IntakeFtp, LineEndsChangedOnTheWayReadAsTheOfficeWroteThem) {
  using test::ftp_server_kind;
  struct {
    ftp_server_kind kind;
    const char* end;  // the line end of the files as they lie on the server
  } cases[] = {{ftp_server_kind::pyftpdlib, "\r\r\n"},
               {ftp_server_kind::pyftpdlib, "\n"},
               {ftp_server_kind::pure_ftpd, "\r\n"},
               {ftp_server_kind::pure_ftpd, "\n"}};
  std::string skipped;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.kind == ftp_server_kind::pure_ftpd ? "pure-ftpd" : "pyftpdlib") << " "
                 << testing::PrintToString(std::string(c.end)));
    if (auto why = test::ftp_server_unavailable(c.kind)) {
      skipped = *why;
      continue;
    }
    test::own_ftp_server server(c.kind);
    test::intake_env env;
    test::use_ftp_exchange(env.rt, server.target());
    auto stored = [&](const std::string& crlf_text) {
      std::string out;
      for (char ch : crlf_text)
        if (ch == '\n')
          out += c.end;
        else if (ch != '\r')
          out += ch;
      return out;
    };
    auto put = [&](const std::string& name, const std::string& bytes) {
      test::write_bytes(server.target().disk / (server.target().tag + name), bytes);
    };
    put("z_004711.zlc", stored(test::signed_record(test::crlf_lines(
                            {"LICZNIK   |   51000", "PALIWO    | 75", "UWAGI     |z rekordu",
                             "ZNAK      |   30   40", "ZNAK      |   50   60"}))));
    put("u_004711.zlc", stored(test::crlf_lines({"UWAGI     |Wymienić pióra wycieraczek.",
                                                 "UWAGI     |", "UWAGI     |Klient czeka."})));
    if (c.kind == ftp_server_kind::pure_ftpd && std::string_view(c.end) == "\r\n") {
      // What the card's own text download gets: the server's CR CR LF.
      test::test_env scratch;
      ASSERT_TRUE(FtpGet(scratch.rt, server.target().host, server.target().user,
                         server.target().password,
                         server.target().folder + server.target().tag + "u_004711.zlc",
                         (scratch.tmp / "u.zlc").string(), 1));
      EXPECT_NE(test::read_bytes(scratch.tmp / "u.zlc").find("\r\r\n"), std::string::npos);
    }
    c_zlec rows;
    ASSERT_TRUE(rows.read_file(test::intake_data("zlecenia.txt")));
    test::no_checklist nav;
    std::string after_first;
    for (int cycle = 0; cycle < 3; ++cycle) {
      akt_zlec card(env.rt, rows, nav, 4711, 2);
      card.open();
      EXPECT_EQ(card.notes(), "Wymienić pióra wycieraczek.\r\n\r\nKlient czeka.\r\n");
      EXPECT_EQ(card.odometer_text(), "51000");
      EXPECT_EQ(card.mark_count(), 2);
      card.save();
      std::string sent =
          test::read_bytes(server.target().disk / (server.target().tag + "z_004711.zlc"));
      EXPECT_EQ(checksum_of_record(sent), checksum_check::matches);
      std::vector<std::string> uwagi;
      for (const auto& l : test::lines_of_text(sent))
        if (l.starts_with("UWAGI")) uwagi.push_back(l);
      EXPECT_EQ(uwagi, (std::vector<std::string>{"UWAGI     |Wymienić pióra wycieraczek.",
                                                 "UWAGI     |", "UWAGI     |Klient czeka."}));
      if (cycle == 0) after_first = sent;
      EXPECT_EQ(sent, after_first);
    }
    EXPECT_TRUE(env.ui.messages().empty());
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

struct ftp_intake : test::intake_env {
  explicit ftp_intake(test::own_ftp_server& s) : server(s) {
    test::use_ftp_exchange(rt, s.target());
    rt.vars().set("net_connect_timeout", 2.0);
    rt.vars().set("net_response_timeout", 3.0);
    rt.vars().set("net_low_speed_time", 2.0);
    rows.read_file(test::intake_data("zlecenia.txt"));
    create_advisors(rt);
    set_advisor(rt, 2, {" Jan ", "Nowak  ", 7, 12});
  }
  test::own_ftp_server& server;
  c_zlec rows;
  test::no_checklist nav;
  test::no_board_screens screens;
  main_t board{rt, screens};
  std::filesystem::path root() const { return server.target().disk.parent_path(); }
  std::optional<std::string> on_server(int order) const {
    fs::path p = server.target().disk / (server.target().tag + intake_record_name(order));
    if (!fs::exists(p)) return std::nullopt;
    return test::read_bytes(p);
  }
  std::vector<std::string> lines_on_server(int order, std::string_view key) const {
    std::vector<std::string> out;
    for (const auto& l : test::lines_of_text(on_server(order).value_or("")))
      if (l.starts_with(key)) out.push_back(l);
    return out;
  }
  int waiting_on_tile() const { return board.tiles()[1].waiting; }
};

// The intake on the exchange folder is whole (two marks, fuel 50); the server goes down; the
// advisor opens the card, which starts from the last record the tablet sent and says so, and
// saves an odometer reading. Once the server is back, the outbox sends it with everything.
TEST(IntakeFtp, CardOpenedWhileTheServerIsDownLosesNothing) {
  test::own_ftp_server server;
  ftp_intake env(server);
  {
    akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
    card.open();
    card.tap(card_toggle::fuel_50);
    card.tap_picture(100, 110);
    card.tap_picture(200, 210);
    card.save();
  }
  ASSERT_EQ(env.lines_on_server(4711, "ZNAK").size(), 2u);

  server.stop();
  env.ui.clear();
  akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
  card.open();
  EXPECT_EQ(card.mark_count(), 2);
  EXPECT_TRUE(card.selected(card_toggle::fuel_50));
  ASSERT_EQ(env.ui.messages().size(), 1u);  // one message for the whole opening
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = "Brak połączenia z serwerem: " + server.target().host}));
  bool said = false;
  for (const auto& n : env.ui.notices()) said |= n.text.starts_with("Brak połączenia z wymianą");
  EXPECT_TRUE(said);
  card.odometer_edited("12345");
  card.save();
  EXPECT_TRUE(card.closed());

  env.ui.clear();
  env.board.activate();  // still down: no message box, the tile counts it
  EXPECT_TRUE(env.ui.messages().empty());
  EXPECT_EQ(env.waiting_on_tile(), 1);

  server.restart();
  env.board.outbox_timer();
  EXPECT_EQ(env.waiting_on_tile(), 0);
  EXPECT_EQ(env.lines_on_server(4711, "LICZNIK"),
            (std::vector<std::string>{"LICZNIK   |   12345"}));
  EXPECT_EQ(env.lines_on_server(4711, "PALIWO"), (std::vector<std::string>{"PALIWO    | 50"}));
  EXPECT_EQ(env.lines_on_server(4711, "ZNAK").size(), 2u);
}

// A server that accepts connections and never answers: each step of the workflow waits for one
// connection time-out, not one per operation, and says for how long at most: the connection
// time-out and the few seconds the step's transfers may take after it.
TEST(IntakeFtp, SilentServerCostsOneTimeOutPerStep) {
  test::own_ftp_server server;
  ftp_intake env(server);
  test::silent_listener silent;
  std::string host = "127.0.0.1:" + std::to_string(silent.port());
  env.rt.vars().set("con_name", host);
  auto seconds = [](auto&& step) {
    auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
  EXPECT_LT(seconds([&] { card.open(); }), 3.5);
  EXPECT_EQ(env.ui.messages().size(), 1u);
  ASSERT_FALSE(env.ui.notices().empty());
  EXPECT_EQ(env.ui.notices()[0].text, "Łączenie z serwerem " + host + " (najwyżej 12 s)...");
  env.ui.clear();
  EXPECT_LT(seconds([&] { card.save(); }), 3.5);
  EXPECT_EQ(env.ui.messages().size(), 1u);
  env.ui.clear();
  EXPECT_LT(seconds([&] { env.board.activate(); }), 3.5);
  EXPECT_TRUE(env.ui.messages().empty());
  bool said = false;
  for (const auto& n : env.ui.notices())
    said |= n.text == "Wysyłanie czekających przyjęć (1). Łączenie z serwerem " + host +
                          " (najwyżej 12 s)...";
  EXPECT_TRUE(said);
  env.ui.clear();
  test::model_screens screens(env.rt);
  zlecenia list(env.rt, screens, 2);
  EXPECT_LT(seconds([&] { list.activate(); }), 3.5);
  EXPECT_EQ(env.ui.messages().size(), 1u);
}

// "Przerwij" while a server does not answer: the card's opening and "ZAPISZ" end at once,
// whatever the time-outs, say so once, and the record waits for the outbox.
TEST(IntakeFtp, StopEndsTheStepAtOnce) {
  test::own_ftp_server server;
  ftp_intake env(server);
  test::silent_listener silent;
  env.rt.vars().set("con_name", "127.0.0.1:" + std::to_string(silent.port()));
  env.rt.vars().set("net_connect_timeout", 20.0);
  auto seconds = [](auto&& step) {
    auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
  env.ui.stop_next_wait();
  EXPECT_LT(seconds([&] { card.open(); }), 2.0);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::StartsWith("Przerwano wymianę z serwerem.")}));
  EXPECT_EQ(env.ui.waits(), (std::vector<std::string>{ftp_waiting_text(env.rt) + "..."}));
  card.odometer_edited("4321");
  env.ui.clear();
  env.ui.stop_next_wait();
  EXPECT_LT(seconds([&] { card.save(); }), 2.0);
  EXPECT_TRUE(card.closed());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::StartsWith("Przerwano wymianę z serwerem.")}));
  EXPECT_TRUE(fs::exists(env.advisor_folder() / "z_004711.zlc"));
}

// The outbox against each way the exchange fails, each mended and then reached through a board
// activation, the board's timer or the card's own send: every intake arrives, once, with the
// newest data, and a further round sends nothing.
TEST(IntakeFtp, OutboxDeliversEveryIntakeOnceTheExchangeIsBack) {
  enum class fault { server_down, login_refused, read_only, disk_full, killed_mid_upload };
  enum class trigger { activation, timer, card };
  for (fault f : {fault::server_down, fault::login_refused, fault::read_only, fault::disk_full,
                  fault::killed_mid_upload}) {
    for (trigger t : {trigger::activation, trigger::timer, trigger::card}) {
      SCOPED_TRACE(testing::Message()
                   << "fault " << static_cast<int>(f) << ", trigger " << static_cast<int>(t));
      test::own_ftp_server server;
      ftp_intake env(server);
      const test::ftp_target& target = server.target();
      akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
      card.open();
      ASSERT_TRUE(env.on_server(4711));
      switch (f) {
        case fault::server_down:
          server.stop();
          break;
        case fault::login_refused:
          env.rt.vars().set("con_pwd", target.password + "x");
          break;
        case fault::read_only:
          env.rt.vars().set("con_fol", target.folder + target.read_only + target.tag);
          break;
        case fault::disk_full:
          test::write_bytes(env.root() / ".disk-full", "");
          break;
        case fault::killed_mid_upload:
          test::write_bytes(env.root() / ".die-on-upload", "");
          break;
      }
      card.odometer_edited("4242");
      card.tap_picture(7, 8);
      card.save();
      EXPECT_TRUE(card.closed());
      env.ui.clear();
      env.board.activate();
      EXPECT_TRUE(env.ui.messages().empty());
      EXPECT_EQ(env.waiting_on_tile(), 1);
      std::string last_notice = env.ui.notices().empty() ? "" : env.ui.notices().back().text;
      EXPECT_TRUE(last_notice.starts_with("Przyjęcia czekające na wysłanie: 1.")) << last_notice;

      switch (f) {
        case fault::server_down:
          server.restart();
          break;
        case fault::login_refused:
          env.rt.vars().set("con_pwd", target.password);
          break;
        case fault::read_only:
          env.rt.vars().set("con_fol", target.folder + target.tag);
          break;
        case fault::disk_full:
          fs::remove(env.root() / ".disk-full");
          break;
        case fault::killed_mid_upload:
          fs::remove(env.root() / ".die-on-upload");
          server.restart();
          break;
      }
      if (t == trigger::activation) env.board.activate();
      if (t == trigger::timer) env.board.outbox_timer();
      if (t == trigger::card) {
        akt_zlec again(env.rt, env.rows, env.nav, 4711, 2);
        again.open();
        EXPECT_EQ(again.odometer_text(), "4242");
        again.save();
        env.board.activate();
      }
      EXPECT_EQ(env.waiting_on_tile(), 0);
      EXPECT_EQ(env.lines_on_server(4711, "LICZNIK"),
                (std::vector<std::string>{"LICZNIK   |    4242"}));
      EXPECT_EQ(env.lines_on_server(4711, "ZNAK"),
                (std::vector<std::string>{"ZNAK      |    7    8"}));
      std::string delivered = *env.on_server(4711);
      EXPECT_EQ(outbox_round(env.rt).sent, 0);
      EXPECT_EQ(*env.on_server(4711), delivered);
      // Nothing of the program's own is left beside the records: no temporary file, no lock.
      for (const auto& e : fs::directory_iterator(target.disk)) {
        std::string n = e.path().filename().string();
        EXPECT_FALSE(n.ends_with(".tmp") || n.find("hlvtmp_") != std::string::npos ||
                     n.find("hlvlock_") != std::string::npos)
            << n;
      }
    }
  }
}

// The office's record as it lies on the server: written whole, with its checksum.
void office_writes(ftp_intake& env, int order, std::int64_t odometer, const std::string& notes) {
  intake_state s;
  s.order = order;
  s.odometer = odometer;
  s.notes = notes;
  test::write_bytes(
      env.server.target().disk / (env.server.target().tag + intake_record_name(order)),
      format_intake_record(s, datetime{date{2026, 12, 22}, 9, 0, 0}));
}

// The next download of the order's record fails once with `code`, as a busy server answers.
void next_download_fails(ftp_intake& env, int order, int code) {
  test::write_bytes(
      env.root() / ".fail-next-retr",
      std::to_string(code) + " " + env.server.target().tag + intake_record_name(order));
}

// A download that fails once (451, 550) says nothing of what the exchange folder holds: the
// office's newer record is never replaced by one made without it, at "ZAPISZ", at the send of a
// card's opening or in an outbox round; the record waits, the advisor is told once, and the next
// round merges both.
TEST(IntakeFtp, AFailedDownloadNeverReplacesTheOfficesNewerRecord) {
  test::own_ftp_server server;
  for (int code : {451, 550}) {
    SCOPED_TRACE(code);
    ftp_intake env(server);
    const int order = code == 451 ? 4711 : 4712;
    office_writes(env, order, 100, "A\r\n");
    akt_zlec card(env.rt, env.rows, env.nav, order, 2);
    card.open();
    EXPECT_EQ(card.notes(), "A\r\n");
    office_writes(env, order, 100, "A\r\nB\r\n");
    std::string office_b = *env.on_server(order);
    next_download_fails(env, order, code);
    card.tap(card_toggle::fuel_75);
    env.ui.clear();
    card.save();
    EXPECT_TRUE(card.closed());
    EXPECT_EQ(*env.on_server(order), office_b);
    ASSERT_EQ(env.ui.messages().size(), 1u);
    EXPECT_THAT(env.ui.messages()[0],
                test::is_message({.text = ::testing::StartsWith("Nie udało się odczytać zapisu"),
                                  .title = "Transfer nieudany..."}));

    // The round meets the same once more, with the office's third version.
    office_writes(env, order, 100, "A\r\nB\r\nC\r\n");
    std::string office_c = *env.on_server(order);
    next_download_fails(env, order, code);
    env.ui.clear();
    env.board.outbox_timer();
    EXPECT_EQ(*env.on_server(order), office_c);
    EXPECT_EQ(env.waiting_on_tile(), 1);
    EXPECT_TRUE(env.ui.messages().empty());

    env.board.outbox_timer();
    EXPECT_EQ(env.waiting_on_tile(), 0);
    EXPECT_EQ(env.lines_on_server(order, "PALIWO"), (std::vector<std::string>{"PALIWO    | 75"}));
    EXPECT_EQ(env.lines_on_server(order, "UWAGI"),
              (std::vector<std::string>{"UWAGI     |A", "UWAGI     |B", "UWAGI     |C"}));
  }
}

// The same for the send of a card's opening, when the advisor only looks and leaves: the
// office's record written while the card opened stays, and the round after brings it back.
TEST(IntakeFtp, AFailedDownloadAtTheOpeningLeavesTheOfficesRecord) {
  test::own_ftp_server server;
  ftp_intake env(server);
  office_writes(env, 4711, 100, "A\r\n");
  // Between the card's reading and its send (the notes file, which is missing, is the last
  // thing read), the office writes again and the next download fails.
  bool written = false;
  env.ui.on_notice([&](const notice& n) {
    if (written || n.text != "Nie można pobrać wskazanego pliku...") return;
    written = true;
    office_writes(env, 4711, 100, "A\r\nB\r\n");
    next_download_fails(env, 4711, 451);
  });
  akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
  card.open();
  ASSERT_TRUE(written);
  card.end();
  EXPECT_EQ(env.lines_on_server(4711, "UWAGI"),
            (std::vector<std::string>{"UWAGI     |A", "UWAGI     |B"}));
  EXPECT_EQ(env.waiting_on_tile(), 0);  // counted at the next activation
  env.board.outbox_timer();
  EXPECT_EQ(env.waiting_on_tile(), 0);
  EXPECT_EQ(env.lines_on_server(4711, "UWAGI"),
            (std::vector<std::string>{"UWAGI     |A", "UWAGI     |B"}));
}

// The office writes a second notes file while the card opens, after the card read the first:
// the opening's send takes the second in too (its notes in place of the first's, as a notes
// file's are), the card goes on from what was sent, and the notes file leaves the exchange
// folder only once a record holding it is there.
TEST(IntakeFtp, NotesFileWrittenDuringTheOpeningGoesInWithTheSend) {
  test::own_ftp_server server;
  ftp_intake env(server);
  fs::path notes = server.target().disk / (server.target().tag + "u_004711.zlc");
  test::write_bytes(notes, test::signed_record("UWAGI     |pierwsze\r\n"));
  bool written = false;
  env.ui.on_notice([&](const notice& n) {
    // The notes file has just arrived.
    if (written || n.text != "Gotowe...") return;
    written = true;
    test::write_bytes(notes, test::signed_record("UWAGI     |drugie\r\n"));
  });
  akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
  card.open();
  ASSERT_TRUE(written);
  EXPECT_EQ(card.notes(), "drugie\r\n");
  EXPECT_EQ(env.lines_on_server(4711, "UWAGI"), (std::vector<std::string>{"UWAGI     |drugie"}));
  EXPECT_FALSE(fs::exists(notes));
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_THAT(env.ui.messages().back(), test::is_message({.title = "Przyjęcie pojazdu"}));
}

// A server killed in the middle of a send: the exchange folder keeps the last whole record
// under its name, never a part of the new one.
TEST(IntakeFtp, ServerKilledInTheMiddleOfASendLeavesTheLastWholeRecord) {
  test::own_ftp_server server;
  ftp_intake env(server);
  {
    akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
    card.open();
    card.odometer_edited("100");
    card.save();
  }
  std::string whole = *env.on_server(4711);
  test::write_bytes(env.root() / ".die-on-upload", "");
  akt_zlec card(env.rt, env.rows, env.nav, 4711, 2);
  card.open();
  card.odometer_edited("200");
  card.notes_edited(std::string(40, 'n'));
  env.ui.clear();
  card.save();
  EXPECT_EQ(env.on_server(4711), whole);
  EXPECT_EQ(checksum_of_record(whole), checksum_check::matches);
  // One failure, one box.
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = "Brak połączenia z serwerem: " + server.target().host}));
}

}  // namespace
}  // namespace hlv
