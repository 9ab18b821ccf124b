// The work-time screen: its texts, the presses of "WEJŚCIE" and "WYJŚCIE" through the
// sign-in, the four timers on the runtime's clock, and the administrator's browser.
#include "dialogs/worktime/rjc_obj.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/worktime/admin_opc.h"
#include "family/tables/table_registry.h"
#include "support/message_matcher.h"
#include "support/worktime_env.h"

namespace hlv {
namespace {

using ::testing::ElementsAre;

struct screen_fixture : ::testing::Test {
  screen_fixture() {
    // The clock is set before open(), because the opening takes the date label and the clock text
    // from it.
    env.at(7, 58, 0);
    screen.open();
  }
  void press_in(const char* login, const char* password) {
    signin.login = login;
    signin.password = password;
    screen.press_in();
  }
  void press_out(const char* login, const char* password) {
    signin.login = login;
    signin.password = password;
    screen.press_out();
  }
  // The screen is built from the three members above it, so it has to stay last: it is then
  // constructed after them and destroyed before them.
  test::worktime_env env;
  test::scripted_signin signin;
  test::scripted_worktime screens;
  rjc_obj screen{env.rt, signin, screens};
};

TEST_F(screen_fixture, OpensWithTheDayTheClockAndTheTimers) {
  EXPECT_EQ(rjc_obj::caption(), "Rejestr czasu pracy");
  EXPECT_EQ(screen.date_label(), "Lista obecności w dniu: 2026.12.22");
  EXPECT_EQ(screen.clock_text(), "07:58:00");
  EXPECT_TRUE(screen.rows().empty());
  EXPECT_THAT(rjc_obj::column_titles(), ElementsAre("Pracownik", "Wejście", "Wyjście"));
  EXPECT_THAT(rjc_obj::column_widths, ElementsAre(350, 100, 100));
  EXPECT_EQ(rjc_obj::list_font_size, 16);
  struct want {
    rjc_timer t;
    int ms;
  };
  for (want w : {want{rjc_timer::clock, 250},
                 {rjc_timer::refresh, 20'000},
                 {rjc_timer::idle, 100'000},
                 {rjc_timer::info, 2'000}}) {
    EXPECT_TRUE(screen.timer(w.t).running);
    EXPECT_EQ(screen.timer(w.t).interval_ms, w.ms);
  }
  // The clock has moved on, but the text changes at the timer's tick: 249 ms leave the old second,
  // and 1 ms more makes the 250.
  env.clk.advance_seconds(1);
  screen.elapse(249);
  EXPECT_EQ(screen.clock_text(), "07:58:00");
  screen.elapse(1);
  EXPECT_EQ(screen.clock_text(), "07:58:01");
}

TEST_F(screen_fixture, ThePressesRegisterThroughTheSignIn) {
  press_out("ADAM", "a1");
  EXPECT_EQ(screen.info(), out_before_in);
  // A refusal stretches the info timer from its opening 2 000 ms to 5 000, so the text lasts
  // through 4 999 ms and is gone one later.
  EXPECT_EQ(screen.timer(rjc_timer::info).interval_ms, 5'000);
  EXPECT_TRUE(screen.take_focus_to_close());
  EXPECT_TRUE(screen.buttons_enabled());
  screen.elapse(4'999);
  EXPECT_EQ(screen.info(), out_before_in);
  screen.elapse(1);
  EXPECT_EQ(screen.info(), "");

  // The refused leaving was not registered, so coming in at the very same second is not held to be
  // within a minute of it.
  press_in("ADAM", "a1");
  EXPECT_EQ(screen.info(), "");
  EXPECT_THAT(screen.rows(), ElementsAre(test::day_row_is("Adam Nowak", "07:58:00", "")));
  env.clk.advance_seconds(30);
  press_in("ADAM", "a1");  // the minute decides before the direction
  EXPECT_EQ(screen.info(), within_a_minute);
  env.clk.advance_seconds(4 * 3600);
  press_out("ADAM", "a1");
  env.clk.advance_seconds(120);
  press_in("ADAM", "a1");
  // A leaving gets a row of its own and does not fill in the earlier coming. The times add up from
  // 07:58:00: 30 s and 4 h give 11:58:30, 120 s more give 12:00:30.
  EXPECT_THAT(screen.rows(), ElementsAre(test::day_row_is("Adam Nowak", "07:58:00", ""),
                                         test::day_row_is("Adam Nowak", "", "11:58:30"),
                                         test::day_row_is("Adam Nowak", "12:00:30", "")));
  EXPECT_EQ(signin.shown, 5);
}

TEST_F(screen_fixture, TheButtonsAreOffWhileTheEmployeeSignsIn) {
  // The callback runs inside open_get_user, in the middle of the first press. Were the nested
  // press let through, it would open the sign-in again and shown would pass 1.
  signin.while_open = [&] {
    EXPECT_FALSE(screen.buttons_enabled());
    screen.press_in();  // a second tap meanwhile does nothing
  };
  press_in("EWA", "e1");
  EXPECT_EQ(signin.shown, 1);
  EXPECT_TRUE(screen.buttons_enabled());
  EXPECT_EQ(screen.rows().size(), 1u);
}

TEST_F(screen_fixture, ACancelledSignInRegistersAndShowsNothing) {
  press_in("", "");
  // A wrong password ends like a cancelled dialog: no text, no row, no record, and has_user stays
  // empty.
  press_in("ADAM", "zle");
  EXPECT_EQ(screen.info(), "");
  EXPECT_TRUE(screen.rows().empty());
  EXPECT_EQ(open_lob(env.rt)->reccount(), 0);
  EXPECT_EQ(env.rt.vars().text("has_user"), "");
}

TEST_F(screen_fixture, NobodyPressingForAHundredSecondsClosesTheScreen) {
  screen.elapse(90'000);
  // The press starts the idle count anew. Counted from the opening, the 100 000 ms would run out
  // 10 000 after this press, well before the 99 999 checked here.
  press_in("ADAM", "a1");
  screen.elapse(99'999);
  EXPECT_FALSE(screen.closed());
  screen.elapse(1);
  EXPECT_TRUE(screen.closed());
}

TEST_F(screen_fixture, IdleTimeEndingDuringTheSignInClosesAfterTheRegistration) {
  // The whole idle time passes while the dialog is up. The close has to wait for the press to
  // finish, or the employee's registration would be lost.
  signin.while_open = [&] { screen.elapse(100'000); };
  press_in("ADAM", "a1");
  EXPECT_EQ(screen.rows().size(), 1u);
  EXPECT_TRUE(screen.closed());
}

TEST_F(screen_fixture, RefTimStopsAndStartsTheClockRefreshAndIdleClose) {
  // After "OFF" the timers are already stopped, so the next two rounds show that neither "on" in
  // small letters nor an empty text starts them.
  for (const char* off : {"OFF", "on", ""}) {
    screen.ref_tim(off);
    EXPECT_FALSE(screen.timer(rjc_timer::clock).running) << off;
    EXPECT_FALSE(screen.timer(rjc_timer::refresh).running);
    EXPECT_FALSE(screen.timer(rjc_timer::idle).running);
    EXPECT_TRUE(screen.timer(rjc_timer::info).running);
    // With the clock 5 s ahead, a timer still running would show 07:58:05. The step back below
    // lets the next round expect the same text.
    env.clk.advance_seconds(5);
    screen.elapse(200'000);
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(screen.clock_text(), "07:58:00");
    env.clk.advance_seconds(-5);
  }
  screen.ref_tim("ON");
  // Idle time counts in full from "ON"; the 200 000 ms elapsed in each stopped round add nothing.
  screen.elapse(99'999);
  EXPECT_FALSE(screen.closed());
  screen.elapse(1);
  EXPECT_TRUE(screen.closed());
}

TEST_F(screen_fixture, TheRefreshShowsOtherTerminalsRegistrations) {
  {
    test::signin_env::other_rt other(env);
    ASSERT_TRUE(other.rt.tables().open(lob_name, {}));
    table* theirs = other.rt.tables().find(lob_name);
    // The record is appended through another runtime, so the screen can learn of it from the
    // refresh alone. The trailing blank in the login must not keep the name from being found.
    ASSERT_TRUE(theirs->append({{"user", std::string("OLA ")},
                                {"time_rej", datetime{date{2026, 12, 22}, 7, 50, 0}},
                                {"dir", std::string("I")}}));
  }
  screen.elapse(19'999);
  EXPECT_TRUE(screen.rows().empty());
  screen.elapse(1);
  EXPECT_THAT(screen.rows(), ElementsAre(test::day_row_is("Ola Zając", "07:50:00", "")));
}

TEST_F(screen_fixture, PastMidnightTheListAndItsDateAreOfTheNewDay) {
  press_in("ADAM", "a1");
  env.at(0, 0, 1, date{2026, 12, 23});
  screen.activate();
  EXPECT_EQ(screen.date_label(), "Lista obecności w dniu: 2026.12.23");
  env.at(0, 0, 1, date{2027, 1, 1});
  screen.elapse(20'000);  // the refresh alone
  EXPECT_EQ(screen.date_label(), "Lista obecności w dniu: 2027.01.01");
  EXPECT_TRUE(screen.rows().empty());
}

TEST_F(screen_fixture, TheListBackgroundIsTheFamilyListColour) {
  EXPECT_EQ(screen.list_background(), (rgb_color{255, 255, 230}));
  env.rt.vars().set("std_bcol", std::string("200,220,240"));
  EXPECT_EQ(screen.list_background(), (rgb_color{200, 220, 240}));
  // A numeric colour holds red in its lowest byte, then green, then blue: 255 + 32 768 + 4 194 304
  // reads back as 255, 128, 64.
  env.rt.vars().set("std_bcol", 255.0 + 128 * 256 + 64 * 65536);
  EXPECT_EQ(screen.list_background(), (rgb_color{255, 128, 64}));
}

TEST_F(screen_fixture, TheRegisterBrowserIsForAnAdministratorAlone) {
  int opened = 0;
  screens.on_admin = [&](admin_opc&) { ++opened; };
  signin.login = "";
  screen.admin();  // the sign-in cancelled
  signin.login = "ADAM";
  signin.password = "a1";
  screen.admin();
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message(
                  {.text = "Podgląd rejestru obecności jest dostępny tylko dla administratora."}));
  signin.login = "SZEF";
  signin.password = "s1";
  screen.admin();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(screen.buttons_enabled());
  EXPECT_EQ(signin.shown, 3);
  // The idle time running out under the browser closes the screen once the browser is shut.
  screens.on_admin = [&](admin_opc&) {
    screen.elapse(100'000);
    EXPECT_FALSE(screen.closed());
  };
  screen.admin();
  EXPECT_TRUE(screen.closed());
}

TEST_F(screen_fixture, TheRightClickOpensTheRegisterBrowserTenBeforeTheLast) {
  signin.login = "SZEF";
  signin.password = "s1";
  // No case expects 99, so a browser that never opened cannot pass for one that opened at row 0.
  std::size_t opened_at = 99;
  long record = 0;
  screens.on_admin = [&](admin_opc& b) {
    opened_at = b.current_row();
    record = b.current_record();
    EXPECT_EQ(b.caption(), "lob");
    if (b.row_count() > 0) {
      EXPECT_EQ(b.row(b.current_row())[0], "ADAM");
    }
    EXPECT_THAT(b.columns(), ElementsAre("user", "time_rej", "dir"));
  };
  table* lob = open_lob(env.rt);
  struct want {
    int records;
    std::size_t row;
  };
  int have = 0;
  // Rows count from 0 and records from 1, so the row is the number of records less 11, and not
  // below 0: 25 gives row 14, which is record 15. The register is topped up from case to case, not
  // refilled.
  for (want w : {want{0, 0}, {5, 0}, {10, 0}, {11, 0}, {25, 14}}) {
    for (; have < w.records; ++have)
      ASSERT_TRUE(lob->append({{"user", std::string("ADAM")},
                               {"time_rej", datetime{date{2026, 12, 1}, 8, have, 0}},
                               {"dir", std::string(have % 2 ? "O" : "I")}}));
    screen.admin();
    EXPECT_EQ(opened_at, w.row) << w.records;
  }
  EXPECT_EQ(record, 15);
  lob->go_to(3);
  // With record 3 gone, row 2 shows record 4, appended with minute 3 and "O". Of 24 rows the
  // browser starts at row 13, which is again record 15: the current record is a record number, not
  // the row plus one.
  ASSERT_TRUE(lob->delete_record());
  lob->go_to(7);
  admin_opc b(env.rt);
  EXPECT_EQ(b.row_count(), 24u);
  EXPECT_EQ(b.row(2)[0], "ADAM");
  EXPECT_EQ(b.row(2)[1], "2026.12.01 08:03:00");
  EXPECT_EQ(b.row(2)[2], "O");
  EXPECT_EQ(b.current_record(), 15);
  EXPECT_EQ(b.row(99), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(lob->recno(), 7);  // reading the rows leaves the register where it was
}

TEST(RejestrCzasu, TheModuleCreatesAndOpensTheRegisterBeforeTheScreen) {
  // The plain sign-in environment is used because worktime_env would already have created and
  // opened the register, which the module must do here itself.
  test::signin_env env;
  test::scripted_signin signin;
  test::scripted_worktime screens;
  bool shown = false;
  screens.on_screen = [&](rjc_obj& s) {
    shown = true;
    EXPECT_NE(env.rt.tables().find(lob_alias), nullptr);
    EXPECT_NE(kody_table(env.rt), nullptr);
    EXPECT_FALSE(s.closed());
  };
  EXPECT_TRUE(rejestr_czasu(env.rt, signin, screens));
  // Without this check the expectations in the callback would go unnoticed if the screen were
  // never shown.
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace hlv
