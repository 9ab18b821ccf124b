// The console window and the small console class: the access phrase, the history, the log
// and the tables closed around them.
#include "dialogs/console/comm_line.h"

#include <gtest/gtest.h>

#include "support/console_env.h"
#include "support/message_matcher.h"

namespace hlv {
namespace {

// Drives the two console classes against one test runtime: com_line directly and through the
// comm_line routine, and comm_lib::comm_line directly. A test queues the phrases to be typed,
// opens the console, then runs each command with set_command followed by wykonaj and reads the
// history, the log or the open tables. The screens replace real windows: they count openings and
// let a callback act while the window is up. Once the callback returns, koniec ends a com_line,
// while a comm_lib form is left as the callback leaves it.
struct scripted_console : console_screens {
  std::function<void(com_line&)> on_window;
  std::function<void(comm_lib::comm_line&)> on_form;
  int shown = 0;
  void open_com_line(com_line& w) override {
    ++shown;
    if (on_window) on_window(w);
    w.koniec();
  }
  void open_comm_line(comm_lib::comm_line& f) override {
    ++shown;
    if (on_form) on_form(f);
  }
};

struct console_test : ::testing::Test {
  // Members are built before the constructor body runs, so env exists when the phrase is stored in
  // it.
  console_test() { env.set_phrase("abc def"); }
  test::console_env env;
  test::scripted_signin signin;
  scripted_console screens;
};

TEST_F(console_test, TheAccessPhraseInAnyLetterCaseAndWithMoreTypedAfterItOpensTheConsole) {
  struct phrase_case {
    std::vector<std::string> typed;
    bool opens;
  };
  // A typed text must begin with the whole phrase, blank included: "abcdef" lacks the blank and
  // "abc de" stops a letter short.
  const phrase_case cases[] = {
      {{"ABC DEF"}, true},
      {{"abc defghij"}, true},                   // what follows the phrase does not count
      {{"abc de", "abc xyz", "Abc Def"}, true},  // the dialog stays open until it is right
      {{"abcdef", "abc de"}, false},             // then "Rezygnacja"
      {{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.empty() ? "" : c.typed.back());
    signin.type(c.typed);
    screens.shown = 0;
    comm_line(env.rt, signin, screens);
    EXPECT_EQ(screens.shown, c.opens ? 1 : 0);  // a console not confirmed is never shown
    // All rows share one runtime and the refused ones come after accepted ones, so a true left
    // over from an earlier row would fail here.
    EXPECT_EQ(env.rt.vars().logical("glob_tak"), c.opens);
  }
}

TEST_F(console_test, WithoutAPhraseInHashFormThereIsNoConsole) {
  // The typed text equals this stored one, yet a plain phrase is refused before anything is asked.
  ASSERT_TRUE(save_mem_values(env.rt, "HLV_INST.MEM", {{"inst_konsola", std::string("abc def")}}));
  signin.type({"abc def"});
  comm_line(env.rt, signin, screens);
  EXPECT_EQ(signin.asked, 0);
  EXPECT_EQ(screens.shown, 0);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::HasSubstr("hlv_family_host --console-hash")}));
}

TEST_F(console_test, TheHistoryHoldsTheLinesInTheOrderTheyRanAndAPickedLineRunsAgain) {
  signin.type({"abc def"});
  com_line w(env.rt, signin);
  // A leftover text under this name must not show up as history: opening the window starts it
  // afresh.
  env.rt.vars().set("tb_line", std::string("z poprzedniego okna"));
  w.open();
  ASSERT_FALSE(w.closed());
  EXPECT_EQ(w.caption(), "Wiersz poleceń");
  EXPECT_TRUE(w.history().empty());
  for (const char* line : {"set('n', 1)", "set('n', get('n') + 1)", "print(get('n'))"}) {
    w.set_command(line);
    w.wykonaj();
  }
  EXPECT_EQ(w.history(),
            (std::vector<std::string>{"set('n', 1)", "set('n', get('n') + 1)", "print(get('n'))"}));
  w.set_command(w.history().front());
  w.wykonaj();
  EXPECT_EQ(w.count(), 4);
  EXPECT_EQ(w.history().back(), "set('n', 1)");
  EXPECT_EQ(std::get<array>(env.rt.vars().get("tb_line")).rows(), 4u);
  // Each log entry is led by \r: the command itself, then what it printed. Only print adds a line,
  // 2, from 1 + 1.
  EXPECT_EQ(w.log(), "\rset('n', 1)\rset('n', get('n') + 1)\rprint(get('n'))\r2\rset('n', 1)");
  // A line that fails is in the history too, and the console goes on.
  w.set_command("set('n'");
  w.wykonaj();
  EXPECT_EQ(w.history().back(), "set('n'");
  w.set_command("return get('n')");
  w.wykonaj();
  // The picked first line had put n back to 1, and the line that did not parse left it so.
  EXPECT_EQ(w.log().substr(w.log().rfind('\r')), "\r1");
  w.koniec();
  EXPECT_TRUE(w.closed());
  // The history stays until the next console window.
  EXPECT_EQ(std::get<array>(env.rt.vars().get("tb_line")).rows(), 6u);
}

TEST_F(console_test, TheRoutineClosesTheTablesOpenBeforeAndThoseTheConsoleOpened) {
  ASSERT_TRUE(OPEN_DBC(env.rt, "WKS", "klienci", "S", "KLI"));
  signin.type({"abc def"});
  // Runs inside the comm_line call below, between the opening of the window and the routine's own
  // closing of tables.
  screens.on_window = [&](com_line& w) {
    EXPECT_FALSE(env.rt.tables().used("KLI"));  // closed before the console opens
    w.set_command("opendb('WKS'); use('klienci', 'K2')");
    w.wykonaj();
    EXPECT_TRUE(env.rt.tables().used("K2"));
  };
  comm_line(env.rt, signin, screens);
  EXPECT_EQ(screens.shown, 1);
  EXPECT_FALSE(env.rt.tables().used("K2"));
  EXPECT_FALSE(env.rt.tables().database_open("WKS"));
  // Not confirmed, the console closes the tables all the same.
  ASSERT_TRUE(OPEN_DBC(env.rt, "WKS", "klienci", "S", "KLI"));
  signin.type({});
  comm_line(env.rt, signin, screens);
  EXPECT_FALSE(env.rt.tables().used("KLI"));
}

TEST_F(console_test, TheClassClosesTheCurrentDatabaseWithItsTablesOnly) {
  // Created without a database name, this table belongs to none, and so shows whether the closing
  // stops at the tables of WKS.
  ASSERT_TRUE(create_table(env.rt, "wolna", test::structure_of("a C(2)")));
  ASSERT_TRUE(env.rt.tables().open("wolna", {}));
  ASSERT_TRUE(OPEN_DBC(env.rt, "WKS", "klienci", "S", "KLI"));
  signin.type({"ABC DEF"});
  comm_lib::comm_line form(env.rt, signin);
  form.open();
  ASSERT_FALSE(form.closed());
  EXPECT_FALSE(env.rt.tables().used("KLI"));
  EXPECT_FALSE(env.rt.tables().database_open("WKS"));
  EXPECT_TRUE(env.rt.tables().used("wolna"));
  form.set_command("opendb('WKS'); use('klienci', 'K2'); return reccount()");
  form.wykonaj();
  // Three statements on one line are echoed as one entry; the 2 is the record count of klienci.
  EXPECT_EQ(form.log(), "\ropendb('WKS'); use('klienci', 'K2'); return reccount()\r2");
  form.koniec();
  EXPECT_FALSE(env.rt.tables().used("K2"));
  EXPECT_TRUE(env.rt.tables().used("wolna"));
  // With no database current every table goes.
  comm_lib::comm_line again(env.rt, signin);
  signin.type({"abc def"});
  again.open();
  EXPECT_FALSE(env.rt.tables().used("wolna"));
}

}  // namespace
}  // namespace hlv
