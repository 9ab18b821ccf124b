// Damaged table files, damaged here on purpose by overwriting their pages, found damaged by
// SQLite and repaired by napraw: what could be read is in the backup copy and in the rebuilt
// table, nothing else is.
#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "family/core/helpers.h"
#include "family/program/error_handler.h"
#include "family/tables/detail/table_lock.h"
#include "family/tables/table_access.h"
#include "family/tables/table_errors.h"
#include "support/message_matcher.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::error_recorder;
using test::test_env;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr std::size_t page = 4096;
constexpr int records = 600;

std::string code(int i) {
  return strzero(i, 6);
}

// 600 records of about 100 bytes, a few with memos long enough for overflow pages, and
// records 10 and 20 marked deleted. Returns the codes a repair should keep.
std::vector<std::string> fill(test_env& env) {
  auto s = test::structure_of("kod C(6), nazwa C(60), kwota N(10,2), data D, uwagi M",
                              {{"kod", "kod"}, {"nazwa", "UPPER(nazwa)+kod"}});
  EXPECT_TRUE(create_table(env.rt, "kody", s));
  table* t = env.rt.tables().open("kody", {});
  std::vector<std::string> kept;
  for (int i = 1; i <= records; ++i) {
    std::string memo =
        i % 100 == 42 ? std::string(9000, 'm') + "TAIL-" + code(i) : "krótka " + code(i);
    EXPECT_TRUE(t->append({{"kod", code(i)},
                           {"nazwa", "Zażółć gęślą jaźń nr " + code(i) + std::string(30, '.')},
                           {"kwota", i * 1.25},
                           {"data", date{2008, 1, 1 + static_cast<unsigned>(i % 28)}},
                           {"uwagi", memo}}));
    if (i == 10 || i == 20)
      EXPECT_TRUE(t->delete_record());
    else
      kept.push_back(code(i));
  }
  env.rt.tables().close_all();
  return kept;
}

std::string file_bytes(const fs::path& p) {
  return test::read_bytes(p);
}

void overwrite_page(const fs::path& p, std::size_t number) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>((number - 1) * page));
  std::string junk(page, '\0');
  for (std::size_t i = 0; i < page; ++i) junk[i] = static_cast<char>(0xA5 ^ (i * 7));
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Pages of one kind, by the type byte the file format gives every B-tree page.
std::vector<std::size_t> pages_of_type(const fs::path& p, unsigned char type) {
  std::string b = file_bytes(p);
  std::vector<std::size_t> out;
  for (std::size_t n = 2; n * page <= b.size(); ++n)
    if (static_cast<unsigned char>(b[(n - 1) * page]) == type) out.push_back(n);
  return out;
}

std::size_t page_holding(const fs::path& p, const std::string& text) {
  auto at = file_bytes(p).find(text);
  EXPECT_NE(at, std::string::npos) << text;
  return at / page + 1;
}

// The leaf page of the records that holds the text (not a page of an order's index).
std::size_t leaf_holding(const fs::path& p, const std::string& text) {
  std::string b = file_bytes(p);
  for (auto n : pages_of_type(p, 0x0D))
    if (b.substr((n - 1) * page, page).find(text) != std::string::npos) return n;
  ADD_FAILURE() << text;
  return 0;
}

// What SQLite itself says of the file.
bool sqlite_reads(const fs::path& p) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  int rc =
      sqlite3_exec(db, "SELECT count(*), sum(length(uwagi)) FROM data", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return rc == SQLITE_OK;
}

std::vector<std::string> codes_in(test_env& env, const std::string& name) {
  std::vector<std::string> out;
  table* t = env.rt.tables().open(name, {open_mode::shared, "spr", 0, false, {}});
  if (!t) return out;
  EXPECT_EQ(t->reccount(), t->count()) << name;  // numbered anew, no deleted ones
  t->scan([&] {
    out.push_back(t->text("kod"));
    EXPECT_EQ(t->number("kwota"), std::stoi(t->text("kod")) * 1.25);
    return true;
  });
  env.rt.tables().close("spr");
  return out;
}

// Opens the damaged table and reads it through; SQLite reports it damaged, when opening or
// when reading, and the error's message names it.
std::string damage_message(test_env& env) {
  error_recorder log(env.rt);
  if (OPEN_DBF(env.rt, "kody")) {
    EXPECT_FALSE(env.rt.tables().find("kody")->scan([] { return true; }));
    env.rt.tables().close_all();
  }
  EXPECT_EQ(log.numbers(), std::vector<int>{table_err::table_damaged});
  return log.errors.empty() ? std::string() : log.errors[0].message;
}

TEST(TableRepair, LostHeaderAndInnerPagesLeaveEveryRecordReadable) {
  test_env env;
  auto kept = fill(env);
  fs::path file = env.tmp / "kody.dbf";
  auto inner = pages_of_type(file, 0x05);
  ASSERT_FALSE(inner.empty());
  overwrite_page(file, 1);
  for (auto n : inner) overwrite_page(file, n);
  ASSERT_FALSE(sqlite_reads(file));
  std::string message = damage_message(env);
  EXPECT_THAT(message, HasSubstr("'" + file.string() + "'"));

  env.ui.clear();
  napraw(env.rt, message);
  auto msgs = env.ui.messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_THAT(
      msgs[0],
      test::is_message(
          {.text =
               "Prawdopodobnie poważne uszkodzenie jednej z tabel bazy danych - czy mam spróbować "
               "dokonać naprawy? Bez tego i tak nie da się pracować...\r\r" +
               message +
               "\r\rJeśli nie masz w tej chwili wyłączności na dostęp do tej tabeli to odpowiedz "
               "'NIE' i spróbuj ponownie, po uzyskaniu go...",
           .title =
               "Wymagany wyłączny dostęp do bazy danych i zapas miejsca na dysku w celu zrobienia "
               "kopii zapasowej uszkodzonej tabeli...",
           .buttons = buttons::yes_no}));
  // 09:30:00 is 34200 seconds after midnight.
  std::string backup = (env.tmp / "kody_4200").string();
  EXPECT_THAT(msgs[1], test::is_message(
                           {.text = "Plik: " + file.string() +
                                    " został naprawiony, kopia dostępna jest w pliku: " + backup,
                            .title = "Gotowe...",
                            .timeout_ms = 10000}));
  auto notes = env.ui.notices();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].text, "C Z E K A J . . . trwa synchronizacja danych");
  EXPECT_FALSE(env.ui.current_notice());

  EXPECT_THAT(codes_in(env, backup), ElementsAreArray(kept));
  EXPECT_THAT(codes_in(env, "kody"), ElementsAreArray(kept));
  ASSERT_TRUE(OPEN_DBF(env.rt, "kody", "S", "", {"nazwa"}));
  table* t = env.rt.tables().find("kody");
  EXPECT_TRUE(t->seek("ZAŻÓŁĆ GĘŚLĄ JAŹŃ NR 000142"));
  EXPECT_EQ(t->text("uwagi"), std::string(9000, 'm') + "TAIL-000142");
  EXPECT_EQ(t->date("data"), (date{2008, 1, 1 + 142 % 28}));
  EXPECT_TRUE(sqlite_reads(file));
}

TEST(TableRepair, RecordsOnADestroyedPageAreTheOnlyOnesLost) {
  test_env env;
  auto kept = fill(env);
  fs::path file = env.tmp / "kody.dbf";
  // A leaf page of records from the middle, and the last page of record 342's long memo,
  // which SQLite reads as it stands: the record stays, the end of its memo is what the page
  // now holds.
  std::size_t leaf = leaf_holding(file, "nr " + code(300));
  std::size_t memo = page_holding(file, "TAIL-000342");
  ASSERT_NE(leaf, memo);
  std::string before = file_bytes(file).substr((leaf - 1) * page, page);
  std::vector<std::string> on_leaf;
  for (const auto& k : kept)
    if (before.find("nr " + k) != std::string::npos) on_leaf.push_back(k);
  overwrite_page(file, leaf);
  overwrite_page(file, memo);
  ASSERT_FALSE(sqlite_reads(file));

  napraw(env.rt, damage_message(env));
  EXPECT_THAT(env.ui.messages().back(), test::is_message({.title = "Gotowe..."}));
  auto got = codes_in(env, "kody");
  std::vector<std::string> expected;
  for (const auto& k : kept)
    if (std::find(on_leaf.begin(), on_leaf.end(), k) == on_leaf.end()) expected.push_back(k);
  EXPECT_THAT(got, ElementsAreArray(expected));
  EXPECT_GT(on_leaf.size(), 10u);
  table* t = env.rt.tables().open("kody", {});
  t->set_order("kod");
  ASSERT_TRUE(t->seek(code(342)));
  EXPECT_EQ(t->text("uwagi").substr(0, 4000), std::string(4000, 'm'));
  EXPECT_NE(t->text("uwagi"), std::string(9000, 'm') + "TAIL-" + code(342));
  env.rt.tables().close_all();
  EXPECT_THAT(codes_in(env, (env.tmp / "kody_4200").string()), ElementsAreArray(expected));
}

TEST(TableRepair, TheLockFileKeepsTheStructureWhenTheFileLostIt) {
  test_env env;
  auto kept = fill(env);
  fs::path file = env.tmp / "kody.dbf";
  overwrite_page(file, 1);
  overwrite_page(file, 2);  // the meta table's page
  std::string message = damage_message(env);
  napraw(env.rt, message);
  auto got = codes_in(env, "kody");
  // Only what lived on those two pages is gone.
  EXPECT_GE(got.size(), kept.size() - 40);
  EXPECT_TRUE(std::includes(kept.begin(), kept.end(), got.begin(), got.end()));
  table* t = env.rt.tables().open("kody", {});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->structure().orders.size(), 2u);
}

TEST(TableRepair, DamageOfOtherKinds) {
  struct kind {
    const char* name;
    void (*damage)(const fs::path&);
    std::size_t at_least_kept;  // of the 598 records
  };
  const kind kinds[] = {
      {"index pages of the orders",
       [](const fs::path& f) {
         for (auto n : pages_of_type(f, 0x0A)) overwrite_page(f, n);
       },
       598},
      {"cut to half its length",
       [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, 200},
      {"header zeroed",
       [](const fs::path& f) {
         std::fstream o(f, std::ios::in | std::ios::out | std::ios::binary);
         std::string zeros(100, '\0');
         o.write(zeros.data(), 100);
       },
       598},
      {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }, 0},
      {"replaced by text", [](const fs::path& f) { test::write_bytes(f, std::string(50000, 'x')); },
       0},
  };
  for (const auto& k : kinds) {
    test_env env;
    auto kept = fill(env);
    fs::path file = env.tmp / "kody.dbf";
    k.damage(file);
    error_recorder log(env.rt);
    bool reads = false;
    if (OPEN_DBF(env.rt, "kody", "S", "", {"nazwa"})) {
      table* t = env.rt.tables().find("kody");
      reads = t->scan([] { return true; }) && !t->seek("ZA");  // the seek walks the order
      reads = reads && t->go_top();
    }
    env.rt.tables().close_all();
    EXPECT_FALSE(reads) << k.name;
    ASSERT_EQ(log.numbers(), std::vector<int>{table_err::table_damaged}) << k.name;
    napraw(env.rt, log.errors[0].message);
    EXPECT_THAT(env.ui.messages().back(), test::is_message({.title = "Gotowe..."})) << k.name;
    auto got = codes_in(env, "kody");
    EXPECT_GE(got.size(), k.at_least_kept) << k.name;
    EXPECT_TRUE(std::includes(kept.begin(), kept.end(), got.begin(), got.end())) << k.name;
    EXPECT_TRUE(sqlite_reads(file)) << k.name;
  }
}

// Emptied by another program while this one has it open and stands on a record: what was
// read stays shown, the next read reports the damage, and nothing brings the program down.
TEST(TableRepair, AFileEmptiedWhileOpenIsReportedOnTheNextRead) {
  test_env env;
  fill(env);
  table* t = env.rt.tables().open("kody", {});
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->go_to(5));
  std::string shown = t->text("kod");
  fs::resize_file(env.tmp / "kody.dbf", 0);
  error_recorder log(env.rt);
  EXPECT_EQ(t->text("kod"), shown);
  EXPECT_FALSE(t->skip());
  EXPECT_FALSE(t->scan([] { return true; }));
  EXPECT_EQ(log.numbers(), (std::vector<int>{table_err::table_damaged, table_err::table_damaged}));
}

// A key past the bounds of a key, in the file or in the lock file's copy, makes a damaged
// table: the open reports it, and the repair says it cannot read the structure.
TEST(TableRepair, AStructurePastItsBoundsIsADamagedTable) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "UPPER(";
  deep += "kod" + std::string(20000, ')');
  for (const std::string& key : {deep, std::string("PADL(kod, 1e11)")}) {
    SCOPED_TRACE(key.substr(0, 20));
    test_env env;
    test::make_table(env, "kody", "kod C(6)", {{"kod", "kod"}});
    env.rt.tables().close_all();
    fs::path file = env.tmp / "kody.dbf";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "UPDATE meta SET value='kod: " + key + "\n' WHERE name='orders'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THAT(damage_message(env), HasSubstr("kody"));

    test::write_bytes(env.tmp / "kody.lck", "hlv-table 1\nkod C(6)\nkod: " + key + "\n");
    env.ui.answer_next(answer::yes);
    napraw(env.rt, damage_message(env));
    EXPECT_THAT(env.ui.messages().back(),
                test::is_message({.text = HasSubstr("Nie udało się odczytać struktury")}));
  }
}

TEST(TableRepair, TheRepairAsksAndNeedsTheTableForItself) {
  test_env env;
  fill(env);
  fs::path file = env.tmp / "kody.dbf";
  overwrite_page(file, 1);
  std::string message = damage_message(env);
  std::string damaged = file_bytes(file);

  env.ui.answer_next(answer::no);
  napraw(env.rt, message);
  EXPECT_EQ(file_bytes(file), damaged);
  EXPECT_EQ(env.ui.messages().size(), 1u);

  for (const char* m : {"nic nie wskazuje", "Tabela 'brak.dbf' jest uszkodzona."}) {
    env.ui.clear();
    napraw(env.rt, m);
    auto msgs = env.ui.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_THAT(
        msgs[1],
        test::is_message({.text = "Brak wskazanej tabeli... Skontaktuj się z autorem programu...",
                          .title = "Nic z tego...",
                          .timeout_ms = 4000}));
  }

  // Someone else has it open: nothing is touched.
  lock_file held;
  int e = 0;
  ASSERT_TRUE(held.open(env.tmp / "kody.lck", e) && held.hold_shared());
  env.ui.clear();
  napraw(env.rt, message);
  EXPECT_THAT(env.ui.messages().back(),
              test::is_message({.text = HasSubstr("Inny użytkownik korzysta z tabeli")}));
  EXPECT_FALSE(env.ui.current_notice());
  EXPECT_EQ(file_bytes(file), damaged);
  EXPECT_FALSE(fs::exists(env.tmp / "kody_4200.dbf"));
  held.close();

  // The family names the index or memo file; both stand for the table file. The rebuilt
  // file keeps the access the other workstations had.
  auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  fs::permissions(file, shared);
  env.ui.clear();
  napraw(env.rt, "Plik '" + (env.tmp / "kody.CDX").string() + "' jest uszkodzony.");
  EXPECT_THAT(env.ui.messages().back(), test::is_message({.title = "Gotowe..."}));
  EXPECT_TRUE(sqlite_reads(file));
  EXPECT_EQ(fs::status(file).permissions(), shared);
}

TEST(TableRepair, TheErrorHandlerRepairsAndEndsTheProgram) {
  // Once when opening finds the damage, once when a scan runs into it.
  for (bool at_open : {true, false}) {
    test_env env;
    auto kept = fill(env);
    fs::path file = env.tmp / "kody.dbf";
    create_table_access_globals(env.rt);
    if (at_open)
      overwrite_page(file, 1);
    else
      overwrite_page(file, leaf_holding(file, "nr " + code(500)));
    install_P_ErrHandle(env.rt);
    bool scanned = false;
    if (at_open) {
      EXPECT_FALSE(OPEN_DBF(env.rt, "kody"));
    } else {
      ASSERT_TRUE(OPEN_DBF(env.rt, "kody"));
      table* t = env.rt.tables().find("kody");
      scanned = t->scan([] { return true; });
    }
    EXPECT_FALSE(scanned);
    EXPECT_TRUE(env.rt.end_requested());
    EXPECT_FALSE(env.rt.tables().used("kody"));
    auto msgs = env.ui.messages();
    ASSERT_GE(msgs.size(), 3u);
    EXPECT_THAT(msgs[1], test::is_message({.title = "Gotowe..."}));
    EXPECT_THAT(msgs[2], test::is_message(
                             {.text = "Teraz program zostanie zamknięty - uruchom go ponownie...",
                              .title = "Zamykanie po awarii..."}));
    EXPECT_TRUE(sqlite_reads(file)) << at_open;
    EXPECT_GT(codes_in(env, "kody").size(), kept.size() - 40);
  }
}

}  // namespace
}  // namespace hlv
