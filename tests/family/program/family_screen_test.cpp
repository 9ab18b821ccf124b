// Colours, fonts, the version check and the end of work.
#include "family/program/family_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/files/mem_file.h"
#include "family/tables/table_access.h"
#include "support/message_matcher.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::test_env;

// Checks the screen settings, the stored version and the ways a program ends. The routines work on
// the runtime's variables and on small .MEM files in the environment's folder: the colour and font
// routines take values from a file when there is one and keep defaults for the rest. check_ver
// compares the stored version with the running one, and the closing routines save the window,
// close tables and ask the runtime to end. The tests therefore write a file or set variables, call
// one routine, and look at variables, files and messages.
TEST(FamilyScreen, CheckKolorByNumber) {
  // Colour numbers start at 1, so number n is at index n - 1.
  const char* table[] = {"255,255,255", "0,0,0",   "64,64,64",  "192,192,192",
                         "255,0,0",     "128,0,0", "255,255,0", "128,128,0",
                         "0,255,0",     "0,128,0", "0,255,255", "0,128,128",
                         "0,0,255",     "0,0,128", "255,0,255", "128,0,128"};
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(check_kolor(n), table[n - 1]) << n;
  // A number outside 1 to 16 gives white, the same text as number 1, and is not an error.
  for (int n : {0, 17, -1, 255}) EXPECT_EQ(check_kolor(n), "255,255,255") << n;
}

TEST(FamilyScreen, InitKolorFromDefaultsAndFromColorsMem) {
  {
    // With no COLORS.MEM here, the checks in this block see the built-in defaults.
    test_env env;
    INIT_KOLOR(env.rt);
    auto& v = env.rt.vars();
    // A wyn_ text is the foreground followed by the background: "0,0,0" from col_fore and
    // "255,255,0" from col_back make wyn_02. wyn_06 joins col_fczyt and col_bczyt in the same way.
    EXPECT_EQ(v.text("wyn_02"), "0,0,0,255,255,0");
    EXPECT_EQ(v.text("wyn_06"), "0,0,0,255,0,0");
    EXPECT_EQ(v.text("col_back"), "255,255,0");
    EXPECT_EQ(v.text("col_fore"), "0,0,0");
    EXPECT_EQ(v.text("col_fczyt"), "0,0,0");
    EXPECT_EQ(v.text("col_bczyt"), "255,0,0");
    EXPECT_EQ(v.text("col_sort"), "206,204,187");
    EXPECT_EQ(v.number("kol_3n"), 1);
    EXPECT_EQ(v.number("kol_3t"), 9);
  }
  test_env env;
  test::write_bytes(env.tmp / "COLORS.MEM",
                    "HLV-MEM 1\nkol_1n N 13\nkol_1t N 1\nkol_2t N 17\nwyn_01 C \"1,2,3,4,5,6\"\n");
  INIT_KOLOR(env.rt);
  auto& v = env.rt.vars();
  // kol_1n 13 gives "0,0,255" and kol_1t 1 gives "255,255,255", joined here as foreground and
  // background.
  EXPECT_EQ(v.text("wyn_02"), "0,0,255,255,255,255");
  // kol_2t is 17, which is out of range and so becomes white. The file has no kol_2n, so the
  // foreground keeps its default of black.
  EXPECT_EQ(v.text("wyn_06"), "0,0,0,255,255,255");
  EXPECT_EQ(v.text("col_fore"), "0,0,255");
  // std::get throws if the variable holds something other than an array. Element 1 repeats wyn_01
  // and element 2 repeats wyn_02, so the scheme has to be filled after those are known.
  auto& scheme = std::get<array>(v.get("color_scheme_1"));
  ASSERT_EQ(scheme.rows(), 10u);
  EXPECT_EQ(as_text(scheme.at(1)), "1,2,3,4,5,6");
  EXPECT_EQ(as_text(scheme.at(2)), "0,0,255,255,255,255");
  EXPECT_EQ(as_text(scheme.at(3)), "");
}

TEST(FamilyScreen, InitFont) {
  test_env env;
  EXPECT_EQ(INIT_FONT(env.rt), "");
  EXPECT_EQ(env.rt.vars().text("men_akt_1"), "\"Arial\",14");
  EXPECT_EQ(env.rt.vars().text("men_akt_2"), "\"Arial\",18");
  test::write_bytes(env.tmp / "FONTY.MEM", "HLV-MEM 1\nfon_b C \"Tahoma\"\nfon_sp N 9\n");
  INIT_FONT(env.rt);
  EXPECT_EQ(env.rt.vars().text("men_akt_1"), "\"Tahoma\",14");
  // The size is padded to two characters, so 9 becomes " 9". fon_b changes the font name of
  // men_akt_1 alone, and this one stays Arial.
  EXPECT_EQ(env.rt.vars().text("men_akt_2"), "\"Arial\", 9");
}

TEST(FamilyScreen, CheckVerOfTheStoredVersion) {
  // A stored version that differs just in its last letter, v.1.08e against v.1.08f, is accepted
  // and the file is brought up to date. v.1.07f or a missing file counts as a new version: the
  // result is false and nothing is written.
  struct {
    const char* stored;
    bool result;
    bool rewritten;
  } cases[] = {
      {"HLV-MEM 1\nver_nr C \"v.1.08f\"\nver_dat D 2008.01.10\n", true, false},
      {"HLV-MEM 1\nver_nr C \"v.1.08e\"\nver_dat D 2007.11.02\n", true, true},
      {"HLV-MEM 1\nver_nr C \"v.1.08f\"\nver_dat C \"2008.01.10\"\n", true, false},
      {"HLV-MEM 1\nver_nr C \"v.1.07f\"\nver_dat D 2007.01.01\n", false, false},
      {nullptr, false, false},
  };
  for (const auto& c : cases) {
    test_env env;
    env.rt.vars().set("ap_name", std::string("Halvik-HLV_K22"));
    if (c.stored) test::write_bytes(env.tmp / "VERSION.MEM", c.stored);
    EXPECT_EQ(check_ver(env.rt), c.result) << (c.stored ? c.stored : "none");
    if (c.stored) {
      std::string now = test::read_bytes(env.tmp / "VERSION.MEM");
      EXPECT_EQ(now != c.stored, c.rewritten);
      if (c.rewritten) {
        // The date is written back as text although it was read as a date, so both forms have to
        // be accepted on reading, as the third case checks.
        EXPECT_EQ(now, "HLV-MEM 1\nver_nr C \"v.1.08f\"\nver_dat C \"2008.01.10\"\n");
      }
    } else {
      EXPECT_FALSE(std::filesystem::exists(env.tmp / "VERSION.MEM"));
    }
    // A refused version leaves "NEW" in test_ver and shows one message; an accepted one does
    // neither.
    EXPECT_EQ(env.rt.vars().text("test_ver"), c.result ? "" : "NEW");
    EXPECT_EQ(env.ui.messages().size(), c.result ? 0u : 1u);
  }
  test_env env;
  env.rt.vars().set("ap_name", std::string("Halvik-HLV_K22"));
  // The folder named in the last line of the message is taken from sys_dir.
  env.rt.vars().set("sys_dir", std::string("c:\\serwis\\dane"));
  test::write_bytes(env.tmp / "VERSION.MEM",
                    "HLV-MEM 1\nver_nr C \"v.1.07f\"\nver_dat D 2007.01.01\n");
  check_ver(env.rt);
  auto m = env.ui.messages().at(0);
  const std::string first_run =
      "Jest to pierwsze uruchomienie nowej wersji programu. Zakres zmian wymaga weryfikacji "
      "dotychczasowych baz danych.\r"
      "Uruchom program ponownie i zacznij od opcji 'narzędzia', 'weryfikacja struktur'...\r\r"
      "Poprzednia wersja: v.1.07f z dnia: 2007.01.01, aktualna: v.1.08f z dnia: 2008.01.10\r"
      "Folder podstawowy: c:\\serwis\\dane";
  EXPECT_THAT(m, test::is_message({.text = first_run,
                                   .title = "NOWA WERSJA PROGRAMU Halvik-HLV_K22",
                                   .timeout_ms = 10000}));
}

TEST(FamilyScreen, BlokadaAndBldbf) {
  test_env env;
  blokada(env.rt);
  EXPECT_FALSE(env.rt.end_requested());
  // Unlike blokada, which just shows its message, bldbf also asks the program to end.
  bldbf(env.rt, "kody.dbf");
  EXPECT_TRUE(env.rt.end_requested());
  auto msgs = env.ui.messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_THAT(msgs[0], test::is_message({.text = "Wciśnij ENTER ...",
                                         .title = "OPCJA CHWILOWO NIEDOSTĘPNA !!!",
                                         .timeout_ms = 5000}));
  EXPECT_THAT(msgs[1],
              test::is_message({.text = "Wciśnij ENTER a potem uruchom program ponownie...",
                                .title = "BRAK DOSTĘPU DO PLIKU: kody.dbf",
                                .timeout_ms = 0}));
}

TEST(FamilyScreen, KoniecPracyKeepsTheWindowInScrMem) {
  test_env env;
  int ended = 0;
  env.rt.set_end_handler([&] { ++ended; });
  // The four numbers are top, left, height and width, as they come back in scr_t, scr_l, scr_h and
  // scr_w below.
  env.ui.setup_main_window({"HLV", 120, 30, 600, 800, 0, 0, true});
  env.rt.vars().set("scr_800", true);
  env.rt.vars().set("glob_open", std::string("SELECT"));
  ASSERT_TRUE(create_table(env.rt, "kody", test::structure_of("kod C(4)")));
  ASSERT_TRUE(OPEN_DBF(env.rt, "kody"));
  koniec_pracy(env.rt, "x");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(env.rt.tables().used("kody"));
  EXPECT_FALSE(env.rt.vars().has("glob_open"));
  // scr_800 comes from a variable, so its value has to be taken before koniec_pracy releases the
  // variables. glob_open is not saved.
  EXPECT_EQ(test::read_bytes(env.tmp / "SCR.MEM"),
            "HLV-MEM 1\nscr_800 L T\nscr_h N 600\nscr_l N 30\nscr_t N 120\nscr_w N 800\n");
  QUIT_FUN(env.rt);
  EXPECT_EQ(ended, 1);  // the end is asked for once
}

TEST(FamilyScreen, QuitFunClosesTheTables) {
  test_env env;
  ASSERT_TRUE(create_table(env.rt, "kody", test::structure_of("kod C(4)")));
  // Opened through the registry and not by OPEN_DBF, so QUIT_FUN has to close tables however they
  // were opened.
  ASSERT_NE(env.rt.tables().open("kody", {}), nullptr);
  QUIT_FUN(env.rt);
  EXPECT_TRUE(env.rt.end_requested());
  EXPECT_FALSE(env.rt.tables().used("kody"));
}

}  // namespace
}  // namespace hlv
