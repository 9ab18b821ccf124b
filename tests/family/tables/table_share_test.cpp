// ctest: table server
// Two users of one table, each with a runtime of its own (two open file descriptions or two
// server sessions, as two workstations have): locks, exclusive use, second views and writes that
// meet.
#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "family/core/helpers.h"
#include "family/tables/detail/pg_connection.h"
#include "family/tables/table_errors.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::error_recorder;
using test::make_table;
using test::test_env;
using ::testing::ElementsAre;

class TableShare : public test::on_engine {};
HLV_ON_BOTH_ENGINES(TableShare);

struct two_users {
  two_users() {
    table& t = make_table(a, "kody", "kod C(4), imie C(10), nazwisko C(20)", {{"kod", "kod"}});
    for (const char* k : {"ADAM", "BEAT", "CEZA"}) t.append({{"kod", std::string(k)}});
    // B works in the same folder.
    user_b = std::make_unique<test::other_user>(a);
    b = &user_b->rt;
    tb = b->tables().open("kody", {});
    ta = &t;
  }
  test_env a;
  std::unique_ptr<test::other_user> user_b;
  runtime* b = nullptr;
  table* ta = nullptr;
  table* tb = nullptr;
};

TEST_P(TableShare, RecordAndTableLocksOfTwoUsers) {
  two_users u;
  ASSERT_NE(u.tb, nullptr);
  for (long r : {1, 2}) {
    u.ta->go_to(r);
    EXPECT_TRUE(u.ta->lock_record());  // several at once
  }
  u.tb->go_to(1);
  EXPECT_FALSE(u.tb->lock_record());
  EXPECT_FALSE(u.tb->lock_table());
  u.tb->go_to(3);
  EXPECT_TRUE(u.tb->lock_record());
  EXPECT_FALSE(u.ta->lock_table());
  u.tb->unlock();
  EXPECT_TRUE(u.ta->lock_table());
  EXPECT_FALSE(u.tb->lock_record());
  u.ta->unlock_record(1);  // the table lock covers it until unlock()
  u.tb->go_to(1);
  EXPECT_FALSE(u.tb->lock_record());
  u.ta->unlock();
  EXPECT_TRUE(u.tb->lock_record());
  u.a.rt.tables().close_all();  // closing gives up every lock
  u.tb->unlock();
  u.ta = u.a.rt.tables().open("kody", {});
  u.ta->go_to(1);
  EXPECT_TRUE(u.ta->lock_record());
}

TEST_P(TableShare, WritesRespectTheOtherUsersLocks) {
  two_users u;
  u.ta->go_to(1);
  ASSERT_TRUE(u.ta->lock_record());
  error_recorder log(*u.b);
  u.tb->go_to(1);
  EXPECT_FALSE(u.tb->replace("imie", std::string("Bolek")));
  EXPECT_FALSE(u.tb->delete_record());
  u.tb->go_to(2);
  EXPECT_TRUE(u.tb->replace("imie", std::string("Lolek")));  // the next record is free
  EXPECT_TRUE(u.tb->append_blank());  // appending is allowed beside record locks
  ASSERT_TRUE(u.ta->lock_table());
  EXPECT_FALSE(u.tb->append_blank());
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::record_locked, table_err::record_locked,
                                         table_err::file_locked));
  EXPECT_TRUE(u.ta->replace("imie", std::string("Adam")));  // its own locks never stop it
  u.ta->unlock();
  u.tb->go_to(1);
  EXPECT_EQ(rtrim(u.tb->text("imie")), "Adam");
  EXPECT_TRUE(u.tb->replace("imie", std::string("Bolek")));
}

// A third program holds A's append back while it writes: on files a reader of the file at
// its commit, on the server an unfinished insert of the record number A takes.
class append_holder {
 public:
  explicit append_holder(const two_users& u) {
    if (test::current_engine() == test::engine::files) {
      file_ = u.a.tmp / "kody.dbf";
      EXPECT_EQ(sqlite3_open_v2(file_.c_str(), &reader_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
      EXPECT_EQ(
          sqlite3_exec(reader_, "BEGIN; SELECT count(*) FROM data", nullptr, nullptr, nullptr),
          SQLITE_OK);
      return;
    }
    auto connected = db_.connect(test::server_settings());
    EXPECT_TRUE(connected) << connected.error().message;
    auto r = db_.run("SELECT id FROM hlv_tables WHERE name='KODY'", {}, false);
    EXPECT_TRUE(r);
    data_ = r ? "hlv_t" + std::string(r->text(0, 0)) : std::string();
    EXPECT_TRUE(db_.begin());
    EXPECT_TRUE(db_.exec("INSERT INTO " + data_ + "(_rec) VALUES(4)", {}, true));
  }
  // Whether A's append has its record number and waits to write.
  bool writing() {
    if (reader_) return std::filesystem::exists(file_.string() + "-journal");
    pg_connection other;
    if (!other.connect(test::server_settings())) return false;
    auto r = other.run("SELECT count(*) FROM pg_locks WHERE NOT granted", {}, false);
    return r && r->number(0, 0) > 0;
  }
  void release() {
    if (reader_) {
      sqlite3_exec(reader_, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close_v2(reader_);
      reader_ = nullptr;
    } else {
      db_.rollback();
    }
  }

 private:
  std::filesystem::path file_;
  sqlite3* reader_ = nullptr;
  pg_connection db_;
  std::string data_;
};

TEST_P(TableShare, AnAppendOnItsWayToDiskKeepsTheOtherUsersTableLockOut) {
  two_users u;
  append_holder holder(u);
  bool appended = false;
  std::thread writer([&] { appended = u.ta->append_blank(); });
  bool writing = false;
  for (int i = 0; i < 4000 && !(writing = holder.writing()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(writing);
  EXPECT_FALSE(u.tb->lock_table());
  holder.release();
  writer.join();
  EXPECT_TRUE(appended);
  EXPECT_EQ(u.tb->reccount(), 4);
  EXPECT_TRUE(u.tb->lock_table());
}

TEST_P(TableShare, WritesOfTwoUsersToOneRecordKeepEachOthersFields) {
  two_users u;
  u.ta->go_to(1);
  u.tb->go_to(1);
  ASSERT_TRUE(u.ta->replace("imie", std::string("Adam")));
  // B stood on the record before A wrote: it shows A's write, and writes another field.
  EXPECT_EQ(rtrim(u.tb->text("imie")), "Adam");
  ASSERT_TRUE(u.tb->replace("nazwisko", std::string("Mickiewicz")));
  EXPECT_EQ(rtrim(u.tb->text("imie")), "Adam");
  EXPECT_EQ(rtrim(u.ta->text("nazwisko")), "Mickiewicz");
  EXPECT_EQ(rtrim(u.ta->text("imie")), "Adam");
  // A record the other user deleted stays out of sight.
  ASSERT_TRUE(u.ta->go_to(2));
  ASSERT_TRUE(u.ta->delete_record());
  EXPECT_EQ(u.tb->count(), 2);
  u.tb->set_order(1);
  EXPECT_FALSE(u.tb->seek("BEAT"));
}

TEST_P(TableShare, AScanLeavesTheOtherUserFreeToWrite) {
  two_users u;
  for (const char* k : {"D", "E", "F", "G", "H", "I"}) u.ta->append({{"kod", std::string(k)}});
  error_recorder log(*u.b);
  std::vector<long> seen;
  std::string seventh;
  ASSERT_TRUE(u.ta->scan([&] {
    seen.push_back(u.ta->recno());
    if (u.ta->recno() == 4) {
      // Meanwhile B deletes a record the scan has still to reach and writes another.
      EXPECT_TRUE(u.tb->go_to(6) && u.tb->delete_record());
      EXPECT_TRUE(u.tb->go_to(7) && u.tb->replace("imie", std::string("Nowy")));
    }
    if (u.ta->recno() == 7) seventh = rtrim(u.ta->text("imie"));
    return true;
  }));
  EXPECT_TRUE(log.errors.empty());
  EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4, 5, 7, 8, 9));
  EXPECT_EQ(seventh, "Nowy");
}

// Each record the scan gives is the last of its key when it is given, and B then adds one more
// under that key: it is still ahead of the scan in key order and comes next, after the last
// record of the file too.
TEST_P(TableShare, ARecordTheOtherUserAddsUnderTheKeyJustGivenComesNext) {
  two_users u;
  ASSERT_TRUE(u.ta->set_order(1));
  for (const char* k : {"DORA", "EWA", "FELA", "GOSI"}) u.ta->append({{"kod", std::string(k)}});
  error_recorder log(*u.b);
  std::vector<std::string> seen;
  ASSERT_TRUE(u.ta->scan([&] {
    std::string kod(rtrim(u.ta->text("kod")));
    std::string imie(rtrim(u.ta->text("imie")));
    seen.push_back(kod + "/" + imie);
    if (imie.empty()) {
      EXPECT_TRUE(u.tb->append({{"kod", kod}, {"imie", std::string("Nowy")}}));
    }
    return true;
  }));
  EXPECT_TRUE(log.errors.empty());
  EXPECT_THAT(seen, ElementsAre("ADAM/", "ADAM/Nowy", "BEAT/", "BEAT/Nowy", "CEZA/", "CEZA/Nowy",
                                "DORA/", "DORA/Nowy", "EWA/", "EWA/Nowy", "FELA/", "FELA/Nowy",
                                "GOSI/", "GOSI/Nowy"));
}

// Long enough for many batches read ahead, with keys that repeat across their edges (two
// keys hold more records than a batch), while the other user deletes records still ahead.
TEST_P(TableShare, ALongScanGivesEveryRecordOnceInItsOrderWhileTheOtherUserWrites) {
  std::vector<std::string> keys;
  int group = 0;
  for (int size : {1, 2, 1, 300, 3, 1, 700, 1, 5, 257, 1})
    keys.insert(keys.end(), static_cast<std::size_t>(size), "K" + strzero(++group, 3));
  const long n = static_cast<long>(keys.size());
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    test_env a;
    table& t = make_table(a, "dlugi", "kod C(4)", {{"kod", "kod"}});
    // Record order unlike key order; 7919 is a prime that does not divide n.
    std::string lines;
    std::vector<std::pair<std::string, long>> by_order;
    for (long rec = 1; rec <= n; ++rec) {
      const std::string& k = keys[static_cast<std::size_t>(rec * 7919 % n)];
      lines += k + "\r\n";
      by_order.emplace_back(order ? k : std::string(), rec);
    }
    std::sort(by_order.begin(), by_order.end());
    test::write_bytes(a.tmp / "dlugi.txt", lines);
    ASSERT_TRUE(t.append_sdf(a.tmp / "dlugi.txt"));
    ASSERT_TRUE(t.set_order(order));
    test::other_user b(a);
    table* tb = b.rt.tables().open("dlugi", {});
    ASSERT_NE(tb, nullptr);
    // B deletes at two points of the scan, each time a record still to come.
    const std::map<long, long> deletes = {{100, by_order[150].second},
                                          {600, by_order[1000].second}};
    std::vector<long> expected, seen;
    for (const auto& [k, rec] : by_order) {
      if (rec != by_order[150].second && rec != by_order[1000].second) expected.push_back(rec);
    }
    error_recorder log(a.rt);
    ASSERT_TRUE(t.scan([&] {
      seen.push_back(t.recno());
      if (auto d = deletes.find(static_cast<long>(seen.size())); d != deletes.end()) {
        EXPECT_TRUE(tb->go_to(d->second) && tb->delete_record());
      }
      return true;
    }));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(seen, expected);
  }
}

TEST_P(TableShare, ExclusiveUseAndSecondViews) {
  two_users u;
  auto& ra = u.a.rt.tables();
  auto& rb = u.b->tables();
  {
    error_recorder log(u.a.rt);
    EXPECT_EQ(ra.open("kody", {open_mode::shared, "inny", 0, false, {}}), nullptr);  // no AGAIN
    EXPECT_EQ(ra.open("kody", {open_mode::shared, "KODY", 2, false, {}}), nullptr);  // alias taken
    EXPECT_THAT(log.numbers(), ElementsAre(table_err::file_in_use, table_err::alias_in_use));
  }
  table* again = ra.open("kody", {open_mode::shared, "kody2", 0, true, {}});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->area(), 2);
  u.ta->go_to(2);
  ASSERT_TRUE(u.ta->lock_record());
  again->go_to(2);
  EXPECT_TRUE(again->lock_record());  // one user's locks, whichever view takes them
  EXPECT_TRUE(again->replace("imie", std::string("Z drugiego")));
  ra.close("KODY");
  ASSERT_TRUE(again->skip(0));  // the other view stays open
  EXPECT_EQ(rtrim(again->text("imie")), "Z drugiego");

  rb.close_all();
  ra.close_all();
  table* x = ra.open("kody", {open_mode::exclusive, "", 0, false, {}});
  ASSERT_NE(x, nullptr);
  error_recorder log(*u.b);
  EXPECT_EQ(rb.open("kody", {}), nullptr);
  EXPECT_EQ(rb.open("kody", {open_mode::exclusive, "", 0, false, {}}), nullptr);
  ra.close_all();
  EXPECT_NE(rb.open("kody", {}), nullptr);
  EXPECT_EQ(ra.open("kody", {open_mode::exclusive, "", 0, false, {}}), nullptr);
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::access_denied, table_err::access_denied));
}

TEST_P(TableShare, WorkAreasAndAliases) {
  test_env env;
  auto& reg = env.rt.tables();
  make_table(env, "jeden", "kod C(2)");
  make_table(env, "dwa", "kod C(2)");
  EXPECT_EQ(reg.area_of("JEDEN"), 1);
  EXPECT_EQ(reg.area_of("dwa"), 2);
  EXPECT_EQ(reg.current_area(), 1);  // opening does not select
  EXPECT_EQ(reg.lowest_free(), 3);
  reg.close("jeden");
  EXPECT_EQ(reg.lowest_free(), 1);
  ASSERT_TRUE(reg.select("DWA"));
  EXPECT_EQ(reg.current()->alias(), "dwa");
  EXPECT_TRUE(reg.select(7));
  EXPECT_EQ(reg.current(), nullptr);
  table* t = reg.open("jeden", {open_mode::shared, "J", -1, false, {}});  // into the current area
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->area(), 7);
  t = reg.open("dwa", {open_mode::shared, "J", 7, true, {}});  // replaces what the area held
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(reg.in_area(7)->file().filename(), "dwa.dbf");
  error_recorder log(env.rt);
  EXPECT_FALSE(reg.select("nie_ma"));
  EXPECT_EQ(reg.open("brak", {}), nullptr);
  EXPECT_EQ(reg.open("jeden", {open_mode::shared, "z-myslnikiem", 0, false, {}}), nullptr);
  EXPECT_EQ(reg.create_cursor("9x", test::structure_of("a C(1)")), nullptr);
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::alias_missing, table_err::file_missing,
                                         table_err::invalid_name, table_err::invalid_name));
}

}  // namespace
}  // namespace hlv
