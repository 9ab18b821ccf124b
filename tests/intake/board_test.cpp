/*
 * Checks how the board turns settings into what it shows and how it reacts to input. Each test
 * builds a fresh environment, writes variables or advisor slots, and then calls activate, tap,
 * options or end. The effects are read back from three places: the board's own caption and tiles,
 * the slots recorded by the scripted navigator, and the messages collected by the environment's
 * ui. Settings reach the screen on activation, so a test changes them first and activates
 * afterwards.
 */
#include "intake/board.h"

#include <gtest/gtest.h>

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
  // Runs inside the open call, so its changes are in place before the board gets control back. An
  // empty function is skipped, because calling one would throw.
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
  // Declared after nav because members are built in declaration order and the board is handed nav.
  main_t board{rt, nav};
};

TEST(Board, CaptionAndTilesWithoutDorMem) {
  board_env env;
  EXPECT_EQ(env.board.caption(), "Obsługa klienta");
  env.board.activate();
  // The three line_adr texts follow the version, and the end shows con_full, which this test
  // leaves unset and expects as N.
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
  // Only the text of the middle line vanishes. The blanks on both sides of it stay, which gives
  // two between A and C.
  EXPECT_EQ(env.board.caption(), "HLV_KPR_T  (v.1.03)     A  C    >T");
  EXPECT_TRUE(env.board.maximize());
}

TEST(Board, InactiveSlotShowsNoNamesAndRefusesTheTap) {
  board_env env;
  // The names and the last code are filled in, but the 0 alone is enough to make the slot
  // inactive.
  set_advisor(env.rt, 4, {"Jan", "Kowalski", 0, 5});
  env.board.activate();
  EXPECT_EQ(env.board.tiles()[3].face, tile_inactive);
  EXPECT_EQ(env.board.tiles()[3].line1, "");
  // Slots count from 1 and tiles from 0, so slot 4 is tiles()[3].
  env.board.tap(4);
  EXPECT_TRUE(env.nav.lists.empty());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  auto m = env.ui.messages()[0];
  EXPECT_EQ(m.text,
            "Wskazany doradca nie ma zdefiniowanych ('opcje') kodów pracownika i doradcy...");
  EXPECT_EQ(m.title, "Nic z tego...");
  EXPECT_EQ(m.buttons, buttons::ok);
  EXPECT_EQ(m.timeout_ms, 4000);
  // The refusal comes before any folder is made; code 5 would have given doks_000005.
  EXPECT_FALSE(fs::exists(env.tmp / "doks_000005"));
}

TEST(Board, TapCreatesTheAdvisorFolderOpensTheListAndActivatesAgain) {
  board_env env;
  set_advisor(env.rt, 2, {"Jan", "Nowak", 7, 12});
  set_advisor(env.rt, 5, {"Ewa", "Nowak", 8, 12});
  // Blank names do not block a tap, since both codes are nonzero.
  set_advisor(env.rt, 6, {"", "", 9, 9999});
  env.board.activate();
  env.board.tap(2);
  EXPECT_TRUE(fs::is_directory(env.tmp / "doks_000012"));
  env.board.tap(5);  // same advisor code, same folder, found in place
  env.board.tap(6);
  EXPECT_TRUE(fs::is_directory(env.tmp / "doks_009999"));
  EXPECT_EQ(env.nav.lists, (std::vector<int>{2, 5, 6}));
  // One explicit activation plus one after each of the three taps.
  EXPECT_EQ(env.board.activations(), 4);
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST(Board, FolderThatCannotBeCreatedStopsTheTap) {
  board_env env;
  // A plain file already holding the folder's name makes creating the directory fail.
  test::write_bytes(env.tmp / "doks_000001", "a file where the folder should be");
  env.board.tap(1);
  EXPECT_TRUE(env.nav.lists.empty());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_EQ(env.ui.messages()[0].text, "Nie mogę utworzyć foldera: doks_000001");
  EXPECT_EQ(env.ui.messages()[0].timeout_ms, 4000);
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
  // No second activate call is needed here, as options() refreshes the board once the screen
  // returns.
  EXPECT_EQ(env.board.tiles()[6].line1, "Nowy");
  EXPECT_EQ(env.board.tiles()[6].face, tile_active);
  EXPECT_TRUE(env.board.maximize());
  EXPECT_TRUE(env.board.caption().ends_with(">T"));
}

TEST(Board, MissingPicturesAreOfferedAndADeclineStillMaximises) {
  board_env env;
  env.rt.vars().set("inst_host", std::string("127.0.0.1:9"));
  env.rt.vars().set("con_full", std::string("T"));
  // One picture out of three is present, and the question is still expected.
  test::write_bytes(env.tmp / "pic_c.jpg", "x");
  // Queued beforehand because the question is asked during activate().
  env.ui.answer_next(answer::no);
  env.board.activate();
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_EQ(env.ui.messages()[0].text,
            "Brak plików graficznych, czy mam je pobrać ze strony 127.0.0.1:9?");
  EXPECT_TRUE(env.board.maximize());
  // All three present: no question at the next activation.
  test::write_bytes(env.tmp / "pic_o.jpg", "x");
  // The upper-case name must count as present too, so the lookup cannot depend on letter case.
  test::write_bytes(env.tmp / "PIC_D.JPG", "x");
  env.board.activate();
  // Messages accumulate, so a count still at 1 means nothing new was asked.
  EXPECT_EQ(env.ui.messages().size(), 1u);
}

TEST(Board, IsReadyToBeShownBeforeThePicturesAreChecked) {
  board_env env;
  env.rt.vars().set("inst_host", std::string("127.0.0.1:9"));
  env.rt.vars().set("con_full", std::string("T"));
  env.ui.answer_next(answer::no);
  std::vector<std::string> seen;
  // Registered before activation, and it copies the state into text at the moment of the call, so
  // later changes cannot alter what was seen.
  env.board.on_ready([&] {
    seen.push_back(env.board.caption() + " " + env.board.tiles()[0].line1 + " " +
                   (env.board.maximize() ? "max" : "normal") + " " +
                   std::to_string(env.ui.messages().size()));
  });
  env.board.activate();
  // The single entry shows the callback ran once, and its final 0 is the number of messages so
  // far.
  EXPECT_EQ(seen, (std::vector<std::string>{"HLV_KPR_T  (v.1.03)     A B C    >T Czerwony max 0"}));
  EXPECT_EQ(env.ui.messages().size(), 1u);  // the question came after
}

TEST(Board, EndClosesIt) {
  board_env env;
  env.board.activate();
  EXPECT_FALSE(env.board.closed());
  env.board.end();
  EXPECT_TRUE(env.board.closed());
}

}  // namespace
}  // namespace hlv
