// The family's table routines: openers, locks, app_bl, existence tests and del_files.
#include "family/tables/table_access.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/tables/table_errors.h"
#include "support/message_matcher.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::error_recorder;
using test::test_env;
using ::testing::ElementsAre;

// Exercises the openers, locks, append, existence test and file deletion that work on the
// runtime's table registry. The fixture creates the globals, a database with one table, and two
// tables outside it, one in a subfolder; the tests then open these by path, alias and area. The
// global glob_open decides where OPEN_DBF puts a table, and the current area decides which table
// the lock and append routines act on. Failures show up as a false result, sometimes with a
// message, and as error numbers collected by error_recorder where a test sets one up.
struct family : test_env {
  family() {
    create_table_access_globals(rt);
    // The order of the two indexes matters: kod is order 1, which is what the tests expect when a
    // table's own name is given as the index name.
    auto s = test::structure_of("kod C(4), nazwisko C(20)",
                                {{"kod", "kod"}, {"nazw", "UPPER(nazwisko)"}});
    EXPECT_TRUE(create_database(rt, "KPT"));
    EXPECT_TRUE(create_table(rt, "kody", s, "KPT"));
    EXPECT_TRUE(create_table(rt, "bardzo_dluga_nazwa", s));
    // The folder has to be there first, since create_table fails with invalid_path when the folder
    // of the name cannot be found.
    fs::create_directories(tmp / "dane");
    EXPECT_TRUE(create_table(rt, "dane\\lob", s));
  }
  table_registry& reg() { return rt.tables(); }
};

TEST(TableAccess, TheAliasRule) {
  struct {
    const char* path;
    const char* alias;
  } cases[] = {
      {"kody", "kody"},
      {"c:\\halvik\\dane\\kody", "kody"},
      {"  c:\\dane\\kody  ", "kody"},
      {"c:kody", "kody"},
      {"/srv/dane/kody", "kody"},
      {"c:\\dane\\bardzo_dluga_nazwa", "_dluga_nazwa"},  // the last 12 characters
      {"abcdefghijkl", "abcdefghijkl"},
      {"x\\abcdefghijk", "abcdefghijk"},
  };
  // The alias is the trimmed last part of the path after a backslash, slash or drive colon, cut to
  // its last 12 characters. "bardzo_dluga_nazwa" has 18, so the first 6 are dropped and
  // "_dluga_nazwa" is left.
  for (auto c : cases) EXPECT_EQ(alias_from_path(c.path), c.alias) << c.path;
}

TEST(TableAccess, OpenDbfInSelectModeReplacesTheCurrentArea) {
  family f;
  // Area 3 is chosen so that opening in the current area can be told from opening in the lowest
  // free one, which would be 1.
  f.reg().select(3);
  ASSERT_TRUE(OPEN_DBF(f.rt, "kody"));
  EXPECT_EQ(f.reg().area_of("kody"), 3);
  ASSERT_TRUE(OPEN_DBF(f.rt, "bardzo_dluga_nazwa"));
  EXPECT_EQ(f.reg().area_of("_dluga_nazwa"), 3);
  EXPECT_FALSE(f.reg().used("kody"));
  // glob_err is true again after a successful opening; the tests of a failed opening and of the
  // locks check the same.
  EXPECT_TRUE(f.rt.vars().logical("glob_err"));
}

TEST(TableAccess, OpenDbfInNoSelectModeTakesTheLowestFreeArea) {
  family f;
  f.rt.vars().set("glob_open", std::string("NOSELECT"));
  f.reg().select(5);
  ASSERT_TRUE(OPEN_DBF(f.rt, "kody", "S", "K1"));
  // Area 1 is taken by K1, so the lowest free area is 2, even though area 5 is current and empty.
  ASSERT_TRUE(OPEN_DBF(f.rt, "dane\\lob"));
  EXPECT_EQ(f.reg().area_of("K1"), 1);
  EXPECT_EQ(f.reg().area_of("lob"), 2);
  EXPECT_EQ(f.reg().current_area(), 5);  // without index names nothing is selected
  // Opening under an alias in use closes that table first.
  ASSERT_TRUE(OPEN_DBF(f.rt, "bardzo_dluga_nazwa", "S", "K1"));
  EXPECT_EQ(f.reg().find("K1")->file().filename(), "bardzo_dluga_nazwa.dbf");
  // Index names: an order's name, or the table's own name for its first order.
  ASSERT_TRUE(OPEN_DBF(f.rt, "kody", "S", "", {"c:\\dane\\NAZW.IDX", "kod"}));
  table* t = f.reg().find("kody");
  EXPECT_EQ(f.reg().current(), t);
  EXPECT_EQ(t->order_name(), "nazw");
  ASSERT_TRUE(OPEN_DBF(f.rt, "kody", "S", "", {"kody"}));
  EXPECT_EQ(f.reg().find("kody")->order(), 1);
  error_recorder log(f.rt);
  // An index name that matches neither an order nor the table raises file_missing once, but the
  // result is still true.
  ASSERT_TRUE(OPEN_DBF(f.rt, "kody", "S", "", {"brak"}));  // the table opens all the same
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::file_missing));
}

TEST(TableAccess, OpenDbfFailsQuietlyAndOpensExclusivelyOnRequest) {
  family f;
  f.rt.vars().set("glob_open", std::string("NOSELECT"));
  EXPECT_FALSE(OPEN_DBF(f.rt, "nie_ma"));
  EXPECT_TRUE(f.ui.messages().empty());
  ASSERT_TRUE(OPEN_DBF(f.rt, "kody", "X"));
  EXPECT_TRUE(f.reg().find("kody")->exclusive());
  // A different alias is used on purpose: with the same alias the open table would be closed first
  // and the call could succeed.
  EXPECT_FALSE(OPEN_DBF(f.rt, "kody", "S", "drugi"));  // already open, no AGAIN
  EXPECT_TRUE(f.rt.vars().logical("glob_err"));
}

TEST(TableAccess, OpenDbcOpensTheDatabaseAndSelectsTheTable) {
  family f;
  f.rt.vars().set("glob_open", std::string("NOSELECT"));
  // A value other than zero is put in so that the reset to 0 by a successful OPEN_DBC can be seen.
  f.rt.vars().set("glob_elp", 7.0);
  EXPECT_FALSE(OPEN_DBC(f.rt, "NIEMA", "kody"));
  EXPECT_TRUE(f.ui.messages().empty());
  // The database was created as "KPT", so this also checks that its name is found in another
  // letter case.
  ASSERT_TRUE(OPEN_DBC(f.rt, "kpt", "kody", "S", "KODY"));
  EXPECT_TRUE(f.reg().database_open("KPT"));
  EXPECT_EQ(f.reg().current()->alias(), "KODY");
  EXPECT_EQ(f.reg().current()->database(), "KPT");
  EXPECT_EQ(f.rt.vars().text("err_info"), "KODY");
  EXPECT_EQ(f.rt.vars().number("glob_elp"), 0);
  // A second copy, with what follows "AGAIN" taken as index names.
  ASSERT_TRUE(OPEN_DBC(f.rt, "", "kody", "S", "K2", "AGAIN", "kody"));
  table* k2 = f.reg().current();
  EXPECT_EQ(k2->alias(), "K2");
  EXPECT_EQ(k2->order(), 1);
  EXPECT_EQ(f.rt.vars().text("err_info"), "K2");
  // A numbered area, and an area named by the alias that holds it.
  ASSERT_TRUE(OPEN_DBC(f.rt, "", "dane\\lob", "S", "", "9"));
  EXPECT_EQ(f.reg().area_of("lob"), 9);
  EXPECT_EQ(f.rt.vars().text("err_info"), "");
  ASSERT_TRUE(OPEN_DBC(f.rt, "", "bardzo_dluga_nazwa", "S", "BD", "lob"));
  EXPECT_EQ(f.reg().area_of("BD"), 9);
  EXPECT_FALSE(f.reg().used("lob"));
  // A number that names no area opens nothing, and leaves the current area's table open.
  f.reg().select(9);
  error_recorder log(f.rt);
  EXPECT_FALSE(OPEN_DBC(f.rt, "", "dane\\lob", "S", "", "-1"));
  EXPECT_FALSE(f.reg().used("lob"));
  EXPECT_EQ(f.reg().area_of("BD"), 9);
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::invalid_name));
}

// A name longer than the system takes for one file or folder (255 bytes) names a table or
// database that is not there: each routine fails with the failure it gives for a missing
// one, and nothing throws out of the layer.
TEST(TableAccess, ANameTooLongForTheSystemIsAFailureNotAnException) {
  family f;
  auto s = test::structure_of("kod C(4)");
  std::string part(300, 'n');
  struct {
    std::string name;
    std::vector<int> numbers;  // of open, create_table, create_database, open_database
  } cases[] = {
      {part,
       {table_err::file_missing, table_err::access_denied, table_err::cannot_create,
        table_err::file_missing}},
      {part + "\\kody",
       {table_err::file_missing, table_err::invalid_path, table_err::invalid_path,
        table_err::file_missing}},
  };
  for (const auto& c : cases) {
    // Traces the length, 300 or 305, instead of printing the whole name.
    SCOPED_TRACE(c.name.size());
    error_recorder log(f.rt);
    EXPECT_FALSE(f.reg().table_exists(c.name));
    EXPECT_FALSE(f.reg().database_exists(c.name));
    EXPECT_EQ(f.reg().open(c.name, {}), nullptr);
    EXPECT_FALSE(create_table(f.rt, c.name, s));
    EXPECT_FALSE(create_database(f.rt, c.name));
    EXPECT_FALSE(f.reg().open_database(c.name));
    EXPECT_EQ(log.numbers(), c.numbers);
  }
}

TEST(TableAccess, OpenDbcOfAMissingTableSaysSoOnce) {
  family f;
  error_recorder log(f.rt);
  EXPECT_FALSE(OPEN_DBC(f.rt, "KPT", "c:\\dane\\brak"));
  auto msgs = f.ui.messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_THAT(msgs[0], test::is_message({.text = "Brak pliku: c:\\dane\\brak",
                                         .title = "Błąd wywołania...",
                                         .timeout_ms = 100}));
  // The missing file is reported by the message alone; no error is raised.
  EXPECT_TRUE(log.errors.empty());
}

TEST(TableAccess, OpenDbcTriesThreeTimesAndGivesUp) {
  family f;
  f.rt.vars().set("glob_open", std::string("NOSELECT"));
  ASSERT_TRUE(OPEN_DBC(f.rt, "", "kody", "S", "A1"));
  error_recorder log(f.rt);
  // The file is open already under another alias: each attempt meets "file in use".
  EXPECT_FALSE(OPEN_DBC(f.rt, "", "kody", "S", "A2"));
  EXPECT_THAT(log.numbers(),
              ElementsAre(table_err::file_in_use, table_err::file_in_use, table_err::file_in_use));
  for (const auto& e : log.errors) EXPECT_EQ(e.routine, "open");
  EXPECT_FALSE(f.reg().used("A2"));
}

TEST(TableAccess, LocksAndAppendOnTheCurrentTable) {
  family f;
  error_recorder log(f.rt);
  EXPECT_FALSE(REC_LOCK(f.rt));  // nothing open in the current area
  ASSERT_TRUE(OPEN_DBF(f.rt, "kody"));
  table* t = f.reg().current();
  // Fails without raising an error, since the log below holds just two no_table entries: the first
  // REC_LOCK and the last app_bl.
  EXPECT_FALSE(REC_LOCK(f.rt, "kody"));  // at the end of an empty table
  app_bl(f.rt);
  EXPECT_EQ(t->recno(), 1);
  EXPECT_FALSE(t->eof());
  t->replace("kod", std::string("ADAM"));
  app_bl(f.rt, "ignored");
  EXPECT_EQ(t->recno(), 2);
  EXPECT_TRUE(REC_LOCK(f.rt));
  EXPECT_TRUE(t->record_locked());
  EXPECT_TRUE(FILE_LOCK(f.rt));
  EXPECT_TRUE(f.rt.vars().logical("glob_err"));
  // Area 4 is empty, so this app_bl has no table to work on, and kody keeps its two records.
  f.reg().select(4);
  app_bl(f.rt);
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::no_table, table_err::no_table));
  EXPECT_EQ(t->reccount(), 2);
}

TEST(TableAccess, JestPlikLooksForTheTableFile) {
  family f;
  // Starting from area 6 makes the move visible: finding the table changes the current area to 1,
  // while a missing one leaves it at 6.
  f.reg().select(6);
  EXPECT_TRUE(jest_plik(f.rt, "KODY"));  // any letter case
  EXPECT_EQ(f.reg().current_area(), 1);
  EXPECT_TRUE(f.ui.messages().empty());
  f.reg().select(6);
  EXPECT_FALSE(jest_plik(f.rt, "c:\\dane\\brak"));
  EXPECT_EQ(f.reg().current_area(), 6);
  auto msgs = f.ui.messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_THAT(msgs[0], test::is_message({.text = "Brak tabeli: c:\\dane\\brak",
                                         .title = "Tabela zostanie pominięta...",
                                         .timeout_ms = 4000}));
}

TEST(TableAccess, DelFilesDeletesWhatTheMaskMatches) {
  // Letter case is ignored, so "*.has" also takes 20080109.HAS, but the extension must match whole
  // and x.hasx stays. README has no dot, yet both "*.*" and "README.*" delete it.
  struct {
    const char* mask;
    std::vector<std::string> left;
  } cases[] = {
      {"*.has", {"20080110.txt", "README", "tmp_1.dbf", "tmp_2.DBF", "x.hasx"}},
      {"tmp_?.dbf", {"20080109.HAS", "20080110.has", "20080110.txt", "README", "x.hasx"}},
      {"*.*", {}},
      {"2008*.*", {"README", "tmp_1.dbf", "tmp_2.DBF", "x.hasx"}},
      {"README.*",
       {"20080109.HAS", "20080110.has", "20080110.txt", "tmp_1.dbf", "tmp_2.DBF", "x.hasx"}},
  };
  for (const auto& c : cases) {
    test_env env;
    // The name of this folder fits "*.has" and "*.*", which checks that folders are left alone.
    fs::create_directories(env.tmp / "logs" / "sub.has");
    for (const char* n : {"20080109.HAS", "20080110.has", "20080110.txt", "README", "tmp_1.dbf",
                          "tmp_2.DBF", "x.hasx"})
      test::write_bytes(env.tmp / "logs" / n, "x");
    del_files(env.rt, "logs", c.mask);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(env.tmp / "logs"))
      if (e.is_regular_file()) left.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted; the expected lists must be
    // in byte order, with digits first, then capitals, then small letters.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left) << c.mask;
    EXPECT_TRUE(fs::is_directory(env.tmp / "logs" / "sub.has"));
  }
}

}  // namespace
}  // namespace hlv
