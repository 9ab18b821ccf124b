#include "intake/main_t.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "intake/intake_record.h"
#include "intake/outbox.h"
#include "support/message_matcher.h"
#include "support/test_env.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// Stands in for the child screens: records what was asked and can change settings the way
// the options screen does before it closes.
struct scripted_navigator : board_navigator {
  std::vector<int> lists;
  int options = 0;
  std::function<void()> while_open;
  void open_order_list(int slot) override {
    lists.push_back(slot);
    if (while_open) while_open();
  }
  void open_options() override {
    ++options;
    if (while_open) while_open();
  }
};

struct board_env : test::test_env {
  board_env() {
    rt.vars().set("ver_nr", std::string("v.1.03"));
    for (auto [n, t] : {std::pair{1, "A"}, {2, "B"}, {3, "C"}})
      rt.vars().set("line_adr" + std::to_string(n), std::string(t));
    create_advisors(rt);
    create_connection(rt);
  }
  scripted_navigator nav;
  main_t board{rt, nav};
};

TEST(Board, CaptionAndTilesWithoutDorMem) {
  board_env env;
  EXPECT_EQ(env.board.caption(), "Obsługa klienta");
  env.board.activate();
  EXPECT_EQ(env.board.caption(), "HLV_KPR_T  (v.1.03)     A B C    >N");
  EXPECT_FALSE(env.board.maximize());
  const auto& t = env.board.tiles();
  EXPECT_EQ(t[0].line1, "Czerwony");
  EXPECT_EQ(t[0].line2, "Kapturek");
  EXPECT_EQ(t[2].line1, "Pchła");
  EXPECT_EQ(t[2].line2, "Szachrajka");
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(t[i].face, i < 3 ? tile_active : tile_inactive) << i;
    EXPECT_EQ(t[i].shadow, (rgb_color{127, 127, 127}));
    if (i >= 3) {
      EXPECT_EQ(t[i].line1 + t[i].line2, "");
    }
  }
}

TEST(Board, EmptyHeaderLinesKeepTheirBlanksAndFullScreenShows) {
  board_env env;
  env.rt.vars().set("line_adr2", std::string());
  env.rt.vars().set("con_full", std::string("T"));
  env.board.activate();
  EXPECT_EQ(env.board.caption(), "HLV_KPR_T  (v.1.03)     A  C    >T");
  EXPECT_TRUE(env.board.maximize());
}

TEST(Board, InactiveSlotShowsNoNamesAndRefusesTheTap) {
  board_env env;
  set_advisor(env.rt, 4, {"Jan", "Kowalski", 0, 5});
  env.board.activate();
  EXPECT_EQ(env.board.tiles()[3].face, tile_inactive);
  EXPECT_EQ(env.board.tiles()[3].line1, "");
  env.board.tap(4);
  EXPECT_TRUE(env.nav.lists.empty());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  auto m = env.ui.messages()[0];
  EXPECT_THAT(
      m,
      test::is_message(
          {.text = "Wskazany doradca nie ma zdefiniowanych ('opcje') kodów pracownika i doradcy...",
           .title = "Nic z tego...",
           .buttons = buttons::ok,
           .timeout_ms = 4000}));
  EXPECT_FALSE(fs::exists(env.tmp / "doks_000005"));
}

TEST(Board, TapCreatesTheAdvisorFolderOpensTheListAndActivatesAgain) {
  board_env env;
  set_advisor(env.rt, 2, {"Jan", "Nowak", 7, 12});
  set_advisor(env.rt, 5, {"Ewa", "Nowak", 8, 12});
  set_advisor(env.rt, 6, {"", "", 9, 9999});
  env.board.activate();
  env.board.tap(2);
  EXPECT_TRUE(fs::is_directory(env.tmp / "doks_000012"));
  env.board.tap(5);  // same advisor code, same folder, found in place
  env.board.tap(6);
  EXPECT_TRUE(fs::is_directory(env.tmp / "doks_009999"));
  EXPECT_EQ(env.nav.lists, (std::vector<int>{2, 5, 6}));
  EXPECT_EQ(env.board.activations(), 4);
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST(Board, FolderThatCannotBeCreatedStopsTheTap) {
  board_env env;
  test::write_bytes(env.tmp / "doks_000001", "a file where the folder should be");
  env.board.tap(1);
  EXPECT_TRUE(env.nav.lists.empty());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(
      env.ui.messages()[0],
      test::is_message({.text = "Nie mogę utworzyć foldera: doks_000001", .timeout_ms = 4000}));
}

TEST(Board, SettingsSavedInOptionsShowAtOnce) {
  board_env env;
  env.board.activate();
  env.nav.while_open = [&] {
    set_advisor(env.rt, 7, {"Nowy", "Doradca", 1, 7});
    env.rt.vars().set("con_full", std::string("T"));
  };
  env.board.options();
  EXPECT_EQ(env.nav.options, 1);
  EXPECT_EQ(env.board.tiles()[6].line1, "Nowy");
  EXPECT_EQ(env.board.tiles()[6].face, tile_active);
  EXPECT_TRUE(env.board.maximize());
  EXPECT_TRUE(env.board.caption().ends_with(">T"));
}

TEST(Board, MissingPicturesAreOfferedAndADeclineStillMaximises) {
  board_env env;
  env.rt.vars().set("inst_host", std::string("127.0.0.1:9"));
  env.rt.vars().set("con_full", std::string("T"));
  test::write_bytes(env.tmp / "pic_c.jpg", "x");
  env.ui.answer_next(answer::no);
  env.board.activate();
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message(
                  {.text = "Brak plików graficznych, czy mam je pobrać ze strony 127.0.0.1:9?"}));
  EXPECT_TRUE(env.board.maximize());
  // All three present: no question at the next activation.
  test::write_bytes(env.tmp / "pic_o.jpg", "x");
  test::write_bytes(env.tmp / "PIC_D.JPG", "x");
  env.board.activate();
  EXPECT_EQ(env.ui.messages().size(), 1u);
}

TEST(Board, IsReadyToBeShownBeforeThePicturesAreChecked) {
  board_env env;
  env.rt.vars().set("inst_host", std::string("127.0.0.1:9"));
  env.rt.vars().set("con_full", std::string("T"));
  env.ui.answer_next(answer::no);
  std::vector<std::string> seen;
  env.board.on_ready([&] {
    seen.push_back(env.board.caption() + " " + env.board.tiles()[0].line1 + " " +
                   (env.board.maximize() ? "max" : "normal") + " " +
                   std::to_string(env.ui.messages().size()));
  });
  env.board.activate();
  EXPECT_EQ(seen, (std::vector<std::string>{"HLV_KPR_T  (v.1.03)     A B C    >T Czerwony max 0"}));
  EXPECT_EQ(env.ui.messages().size(), 1u);  // the question came after
}

// A run killed in the middle of writing a record leaves its hidden temporary file; the first
// activation of the next run removes those whose program is gone, and no others.
TEST(Board, FirstActivationRemovesTemporariesOfAKilledRun) {
  board_env env;
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  auto temporary = [](pid_t pid) { return ".z_004711.zlc.tmp" + std::to_string(pid) + "_0_12345"; };
  fs::path folder = env.tmp / "doks_000012";
  fs::create_directories(folder / "baza");
  for (const fs::path& f : {folder / temporary(gone), folder / "baza" / temporary(gone),
                            folder / temporary(::getpid()), folder / "z_004711.zlc"})
    test::write_bytes(f, "part");
  env.board.activate();
  EXPECT_FALSE(fs::exists(folder / temporary(gone)));
  EXPECT_FALSE(fs::exists(folder / "baza" / temporary(gone)));
  EXPECT_TRUE(fs::exists(folder / temporary(::getpid())));  // this program's own
  EXPECT_TRUE(fs::exists(folder / "z_004711.zlc"));
  test::write_bytes(folder / temporary(gone), "part");
  env.board.activate();  // only the first activation looks
  EXPECT_TRUE(fs::exists(folder / temporary(gone)));
}

TEST(Board, EndClosesIt) {
  board_env env;
  env.board.activate();
  EXPECT_FALSE(env.board.closed());
  env.board.end();
  EXPECT_TRUE(env.board.closed());
}

// An intake held in memory because its record could not be written: ending the work writes
// it when it can, and asks first when it still cannot, Enter keeping the program open.
TEST(Board, EndWritesHeldIntakesOrAsksBeforeLosingThem) {
  board_env env;
  env.board.activate();
  fs::create_directories(env.tmp / "doks_000012");
  intake_state s;
  s.advisor = 12;
  s.order = 4711;
  s.odometer = 31337;
  hold_unsaved_intake(env.rt, s);
  env.ui.clear();
  {
    test::file_size_limit full_disk(100);
    env.board.end();  // the recording port answers with the default
    EXPECT_FALSE(env.board.closed());
    ASSERT_EQ(env.ui.messages().size(), 1u);
    EXPECT_THAT(
        env.ui.messages()[0],
        test::is_message({.text = ::testing::StartsWith("Przyjęć nie zapisanych na tablecie: 1."),
                          .buttons = buttons::yes_no,
                          .default_button = 2}));
  }
  env.ui.clear();
  env.board.end();
  EXPECT_TRUE(env.board.closed());
  EXPECT_TRUE(env.ui.messages().empty());
  EXPECT_NE(test::read_bytes(env.tmp / "doks_000012" / intake_record_name(4711))
                .find("LICZNIK   |   31337"),
            std::string::npos);
  EXPECT_FALSE(held_intake(env.rt, 12, 4711));  // now a record waiting in the folder
}

// Each activation and each tick of the timer sends the outbox, oldest record first over every
// advisor folder, and stops at the first one that does not go; the tiles count what waits.
TEST(Board, OutboxRoundsSendOldestFirstStopWhenTheExchangeIsAwayAndCountPerTile) {
  board_env env;
  test::temp_folder share;
  env.rt.vars().set("con_lok", 1.0);
  env.rt.vars().set("con_pth", share.path().string());
  set_advisor(env.rt, 2, {"Jan", "Nowak", 7, 12});
  set_advisor(env.rt, 3, {"Ewa", "Lis", 8, 13});
  auto now = fs::file_time_type::clock::now();
  auto wait = [&](const char* folder, int order, int age_s, std::int64_t odometer = 0) {
    fs::create_directories(env.tmp / folder);
    intake_state s;
    s.order = order;
    s.odometer = odometer ? odometer : 1000 + order;
    ASSERT_TRUE(write_intake_record(env.tmp / folder, s, env.clk.now()));
    fs::last_write_time(env.tmp / folder / intake_record_name(order),
                        now - std::chrono::seconds(age_s));
  };
  wait("doks_000012", 1, 30);
  wait("doks_000013", 2, 20);
  wait("doks_000012", 3, 10);
  // The same order from two advisors: sent oldest first, the younger arrives last and keeps
  // its odometer.
  wait("doks_000013", 5, 25, 5000);
  wait("doks_000012", 5, 15, 5100);
  fs::create_directory(share / "z_000002.zlc");  // this one cannot be put in place

  env.board.activate();
  // The refused record stays; the one behind it goes all the same.
  EXPECT_TRUE(fs::exists(share / "z_000001.zlc"));
  EXPECT_TRUE(fs::exists(share / "z_000003.zlc"));
  EXPECT_EQ(test::read_bytes(share / "z_000005.zlc").find("LICZNIK   |    5000"),
            std::string::npos);
  EXPECT_NE(test::read_bytes(share / "z_000005.zlc").find("LICZNIK   |    5100"),
            std::string::npos);
  EXPECT_EQ(env.board.tiles()[1].waiting, 0);
  EXPECT_EQ(env.board.tiles()[2].waiting, 1);
  EXPECT_EQ(env.board.tiles()[0].waiting, 0);
  EXPECT_TRUE(env.ui.messages().empty());
  auto notices = env.ui.notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].text, "Wysyłanie czekających przyjęć (5)...");
  // What stands in the record's place cannot be read: it is not replaced.
  EXPECT_EQ(notices[1].text,
            "Przyjęcia czekające na wysłanie: 1. Wymiana nie przyjmuje plików, następna próba za "
            "60 s. Nie udało się odczytać zapisu z wymiany, więc go nie nadpisano: 1.");

  // The share away: the first send finds it so and the round ends there.
  wait("doks_000012", 4, 5);
  fs::rename(share.path(), share.path().string() + ".away");
  outbox_round_result away = outbox_round(env.rt);
  EXPECT_EQ(away.failed, 1);
  EXPECT_TRUE(away.stopped);
  EXPECT_EQ(away.waiting, 2);
  fs::rename(share.path().string() + ".away", share.path());

  // Back, with a torn record of order 4 there (the office in the middle of writing it, or a
  // copy cut short): it is left as it is, a copy is kept aside once however often it is met,
  // the tablet's record waits and the notice says so; once the office has written it whole,
  // the two are merged and sent.
  fs::remove(share / "z_000002.zlc");
  std::string torn = "TIME_REJ  |2026.12.22 08:00:00\r\nLICZNIK   |   9";
  test::write_bytes(share / "z_000004.zlc", torn);
  for (int round = 0; round < 2; ++round) {
    env.ui.clear();
    int counts = env.board.counts_taken();
    env.board.outbox_timer();
    EXPECT_EQ(env.board.counts_taken(), counts + 1);
    EXPECT_EQ(test::read_bytes(share / "z_000004.zlc"), torn);
    EXPECT_EQ(env.board.tiles()[1].waiting, 1);
    EXPECT_TRUE(env.ui.messages().empty());
    EXPECT_EQ(env.ui.notices().back().text,
              "Przyjęcia czekające na wysłanie: 1. Wymiana nie przyjmuje plików, następna próba "
              "za 60 s. Uszkodzone zapisy w wymianie (zostają bez zmian, przyjęcia czekają): "
              "z_000004.zlc.");
  }
  EXPECT_TRUE(fs::is_regular_file(share / "z_000002.zlc"));
  EXPECT_EQ(env.board.tiles()[2].waiting, 0);
  std::vector<std::string> aside;
  for (const auto& e : fs::directory_iterator(env.tmp / "doks_000012" / "uszkodzone"))
    aside.push_back(test::read_bytes(e.path()));
  EXPECT_EQ(aside, std::vector<std::string>{torn});

  intake_state office;
  office.order = 4;
  office.odometer = 9;
  office.notes = "z biura\r\n";
  test::write_bytes(share / "z_000004.zlc", format_intake_record(office, env.clk.now()));
  env.board.outbox_timer();
  EXPECT_EQ(env.board.tiles()[1].waiting, 0);
  std::string merged = test::read_bytes(share / "z_000004.zlc");
  EXPECT_EQ(checksum_of_record(merged), checksum_check::matches);
  EXPECT_NE(merged.find("LICZNIK   |    1004"), std::string::npos);  // the tablet's
  EXPECT_NE(merged.find("UWAGI     |z biura"), std::string::npos);   // the office's
  EXPECT_NE(merged.find("Drugi zapis: licznik 9"), std::string::npos);

  EXPECT_EQ(env.board.outbox_interval_ms(), 60000);
  env.rt.vars().set("con_nad", 15.0);
  EXPECT_EQ(env.board.outbox_interval_ms(), 15000);
}

}  // namespace
}  // namespace hlv
