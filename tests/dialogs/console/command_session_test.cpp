// The console's command language: the limited library, the bindings into variables and
// tables, reading SQL, and what a failing command leaves behind.
#include "dialogs/console/command_session.h"

#include <gtest/gtest.h>

#include "family/program/error_handler.h"
#include "family/tables/table_errors.h"
#include "support/console_env.h"
#include "support/message_matcher.h"

namespace hlv {
namespace {

struct session_test : ::testing::Test {
  test::console_env env;
  std::vector<std::string> log;
  command_session s{env.rt, [this](std::string line) { log.push_back(std::move(line)); }};
  std::string last() const { return log.empty() ? "" : log.back(); }
  // Runs a line and gives the last line it logged.
  std::string run(std::string_view line) {
    s.execute(line);
    return last();
  }
};

TEST_F(session_test, NothingThatRunsProgramsReachesFilesOrLoadsModulesIsThere) {
  for (const char* absent :
       {"os.execute", "io", "package", "require", "loadfile", "dofile", "load", "string.dump",
        "debug", "os.remove", "os.rename", "os.exit", "os.getenv", "os.tmpname"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(run(std::string("return ") + absent + " == nil"), "true");
  }
  // What a console does need is there.
  EXPECT_EQ(run("return string.format('%05.1f', math.pi)"), "003.1");
  EXPECT_EQ(run("return type(os.time()) .. ' ' .. table.concat({1, 2}, '+')"), "number 1+2");
  // and a C module cannot be reached through what is left
  EXPECT_FALSE(s.execute("return package.loadlib('libc.so.6', 'system')"));
}

TEST_F(session_test, ValuesWhoseMetamethodsFailAreShownAllTheSame) {
  const char* hostile =
      "local bad = setmetatable({}, {__index = function() error('nie') end, "
      "__tostring = function() error('nie') end}) "
      "return setmetatable({bad}, {columns = {'a'}}), bad";
  EXPECT_TRUE(s.execute(hostile));
  EXPECT_EQ(last(), "{}");
  EXPECT_TRUE(s.execute("print(setmetatable({}, {__tostring = function() error('x') end}))"));
  EXPECT_EQ(last(), "{}");
}

TEST_F(session_test, ASessionChangesATableAndAVariableAndBothStayChanged) {
  env.rt.vars().set("con_full", std::string("N"));
  ASSERT_TRUE(s.execute("opendb('WKS')"));
  ASSERT_TRUE(s.execute("use('klienci')"));
  ASSERT_TRUE(s.execute("order('kod'); seek('0002')"));
  ASSERT_TRUE(s.execute("replace{imie = 'Ewelina', kasa = 12.5, od = '2026.12.01'}"));
  ASSERT_TRUE(s.execute("set('con_full', 'T')"));
  // Later commands see both changes, and so does everybody else.
  EXPECT_EQ(run("return field('imie'):sub(1, 7), field('kasa'), field('od')"), "2026.12.01");
  EXPECT_EQ(log[log.size() - 3], "Ewelina");
  EXPECT_EQ(log[log.size() - 2], "12.5");
  EXPECT_EQ(run("return get('con_full')"), "T");
  EXPECT_EQ(env.rt.vars().text("con_full"), "T");
  EXPECT_EQ(env.stored("0002", "imie"), "Ewelina");
  EXPECT_EQ(env.stored("0002", "od"), "2026.12.01");
  // A new record and a deleted one.
  ASSERT_TRUE(s.execute("append{kod = '0003', imie = 'Ola'}"));
  ASSERT_TRUE(s.execute("seek('0001'); delete()"));
  EXPECT_EQ(env.stored("0003", "imie"), "Ola");
  EXPECT_EQ(env.stored("0001", "imie"), "<none>");
  log.clear();
  ASSERT_TRUE(s.execute("top(); browse()"));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "2: kod=0002 | imie=Ewelina | kasa=12.5 | od=2026.12.01");
  EXPECT_EQ(log[1], "3: kod=0003 | imie=Ola | kasa=0 | od=");
  EXPECT_EQ(log[2], "(koniec tabeli klienci)");
  EXPECT_EQ(run("return recno()"), "2");  // browse leaves the table where it was
}

TEST_F(session_test, VariablesKeepTheirKinds) {
  env.rt.vars().set("dzien", date{2026, 1, 5});
  env.rt.vars().set("tb", array(2, 2, scalar{0.0}));
  ASSERT_TRUE(s.execute("set('dzien', '2026.02.28'); set('tb', 'x', 2, 1); set('n', 4)"));
  EXPECT_EQ(env.rt.vars().date("dzien"), (date{2026, 2, 28}));
  EXPECT_EQ(as_text(env.rt.vars().cell("tb", 2, 1)), "x");
  EXPECT_EQ(env.rt.vars().number("n"), 4);
  EXPECT_EQ(run("return get('tb', 2, 1), get('nieznana')"), "nil");
  EXPECT_EQ(run("return get('tb')"), "{{0, 0}, {x, 0}}");
  // A date variable does not take a text that is no date; an array only by its cells.
  EXPECT_FALSE(s.execute("set('dzien', 'jutro')"));
  EXPECT_FALSE(s.execute("set('tb', 1)"));
  EXPECT_EQ(env.rt.vars().date("dzien"), (date{2026, 2, 28}));
  ASSERT_TRUE(s.execute("vars('dz')"));
  EXPECT_EQ(last(), "dzien = 2026.02.28");
}

TEST_F(session_test, SqlReadsTheCurrentDatabaseWithItsValuesAsParameters) {
  EXPECT_FALSE(s.execute("sql('SELECT 1')"));  // no database yet
  EXPECT_EQ(last(),
            "Błąd 13: Nie ma otwartej bazy danych: otwórz ją poleceniem opendb(\"nazwa\").");
  ASSERT_TRUE(s.execute("opendb('WKS')"));
  log.clear();
  ASSERT_TRUE(
      s.execute("sql('SELECT kod, imie FROM klienci WHERE kod >= ? ORDER BY kod', '0001')"));
  EXPECT_EQ(log,
            (std::vector<std::string>{"kod | imie", "0001 | Jan", "0002 | Ewa", "(wierszy: 2)"}));
  // A value stays a value, whatever it holds.
  EXPECT_EQ(run("return #sql('SELECT * FROM klienci WHERE kod = ?', \"0001' OR '1'='1\")"), "0");
  EXPECT_EQ(run("local r = sql('SELECT count(*) AS n FROM klienci') return r[1].n"), "2");
  // Changes go through the tables, where the locks are: a changing statement is refused.
  test::error_recorder errors(env.rt);
  EXPECT_FALSE(s.execute("sql('DELETE FROM klienci')"));
  EXPECT_FALSE(s.execute("sql('SELECT 1; DELETE FROM klienci')"));
  EXPECT_FALSE(s.execute("sql('SELECT * FROM brak')"));
  EXPECT_EQ(errors.numbers(), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(env.stored("0001", "imie"), "Jan");
  // A record deleted through the table is gone from the view too.
  ASSERT_TRUE(s.execute("use('klienci'); top(); delete()"));
  EXPECT_EQ(run("return recno(), eof()"), "false");
  EXPECT_EQ(run("return sql('SELECT count(*) AS n FROM klienci')[1].n"), "1");
}

TEST_F(session_test, StoredPasswordsNeverReachTheLog) {
  table_structure users = test::structure_of("login C(10), pasword C(120), wis_pass C(20)", {});
  ASSERT_TRUE(create_table(env.rt, "kody", users, "WKS"));
  table* t = env.rt.tables().open("kody", {});
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->append({{"login", std::string("ADAM")},
                         {"pasword", std::string("tajne1")},
                         {"wis_pass", std::string("xyz")}}));
  ASSERT_TRUE(t->append({{"login", std::string("EWA")}}));
  env.rt.tables().close_all();
  ASSERT_TRUE(s.execute("opendb('WKS'); use('kody'); browse()"));
  ASSERT_TRUE(s.execute("top(); return field('PASWORD'), field('login')"));
  ASSERT_TRUE(s.execute("sql('SELECT login, pasword FROM kody ORDER BY login')"));
  for (const std::string& line : log) EXPECT_EQ(line.find("tajne1"), std::string::npos) << line;
  EXPECT_EQ(log[0], "1: login=ADAM | pasword=******** | wis_pass=********");
  // An empty password stays empty: the log still tells who has none.
  EXPECT_EQ(log[1], "2: login=EWA | pasword= | wis_pass=");
  EXPECT_EQ(run("top(); return field('pasword') == '********'"), "true");
}

struct failing_command {
  const char* line;
  int number;
};

TEST_F(session_test, AFailingCommandReportsAndLeavesEverythingElseAsItWas) {
  ASSERT_TRUE(s.execute("opendb('WKS'); use('klienci'); v = 1; set('licznik', 1)"));
  test::other_user other(env);
  table& theirs = other.open_at("klienci", 1);
  ASSERT_TRUE(theirs.lock_record());
  const failing_command cases[] = {
      {"set('licznik', 2", command_err::syntax},                    // does not parse
      {"use('brak'); set('licznik', 2)", table_err::file_missing},  // a missing table
      {"go(1); replace('imie', 'Zenon'); set('licznik', 2)", table_err::record_locked},
      {"nieznana(); set('licznik', 2)", command_err::failed},       // no such function
      {"set('licznik', {}); v = 2", command_err::bad_argument},     // a value of no kind
      {"area(99); go(1); set('licznik', 2)", table_err::no_table},  // an empty work area
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    test::error_recorder errors(env.rt);
    EXPECT_FALSE(s.execute(c.line));
    ASSERT_FALSE(errors.errors.empty());
    EXPECT_EQ(errors.errors.back().number, c.number);
    EXPECT_EQ(last().rfind("Błąd " + std::to_string(c.number) + ": ", 0), 0u) << last();
    EXPECT_EQ(env.rt.vars().number("licznik"), 1);
    EXPECT_EQ(run("return v"), "1");
    EXPECT_EQ(env.stored("0001", "imie"), "Jan");
    s.execute("area('klienci')");
  }
  // The session goes on as before.
  theirs.unlock();
  ASSERT_TRUE(s.execute("go(1); replace('imie', 'Zenon'); set('licznik', 2)"));
  EXPECT_EQ(env.stored("0001", "imie"), "Zenon");
  EXPECT_EQ(env.rt.vars().number("licznik"), 2);
}

TEST_F(session_test, TheFamilysHandlerTellsTheUserAndTheConsoleGoesOn) {
  install_P_ErrHandle(env.rt);
  EXPECT_FALSE(s.execute("x = = 1"));
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(
      env.ui.messages()[0],
      test::is_message({.text = ::testing::AllOf(::testing::HasSubstr("Error number: 10"),
                                                 ::testing::HasSubstr("Linia kodu: x = = 1"))}));
  // The family's handler is in force still, and quiet where it always is (a missing table).
  EXPECT_FALSE(s.execute("use('brak')"));
  EXPECT_EQ(env.ui.messages().size(), 1u);
  EXPECT_TRUE(env.rt.vars().logical("rep_this"));
  EXPECT_TRUE(s.execute("message('Gotowe', 'Konsola')"));
  ASSERT_EQ(env.ui.messages().size(), 2u);
  EXPECT_THAT(env.ui.messages()[1], test::is_message({.text = "Gotowe", .title = "Konsola"}));
}

}  // namespace
}  // namespace hlv
