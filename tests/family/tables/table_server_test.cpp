// ctest: table server
// A database on a PostgreSQL server: its settings file with the password protected, a server
// that cannot be reached or stops in the middle of a write, and the copy of a database's
// tables from its files to the server and back.
#include "family/tables/table_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "family/core/helpers.h"
#include "family/files/mem_file.h"
#include "family/tables/database_query.h"
#include "family/tables/detail/pg_connection.h"
#include "family/tables/table_copy.h"
#include "family/tables/table_errors.h"
#include "support/pg_server.h"
#include "support/servers.h"
#include "support/table_fixture.h"

namespace hlv {

// How gtest shows what became of a write.
void PrintTo(write_outcome w, std::ostream* os) {
  *os << (w == write_outcome::stored    ? "stored"
          : w == write_outcome::unknown ? "unknown"
                                        : "not stored");
}

namespace {

namespace fs = std::filesystem;
using test::error_recorder;
using test::test_env;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string password = "Tajne-Haslo-7";

table_server some_server() {
  table_server s;
  s.host = "127.0.0.1";
  s.port = 5433;
  s.base = "warsztat";
  s.user = "kierownik";
  s.password = password;
  return s;
}

TEST(TableServerSettings, ThePasswordIsNeverInClearInTheFile) {
  test_env env;
  ASSERT_TRUE(save_table_server(env.rt, "KPT", some_server()));
  fs::path file = table_server_file(env.rt, "KPT");
  EXPECT_THAT(test::read_bytes(file), Not(HasSubstr(password)));
  table_server back;
  failure err;
  auto read = [&](runtime& rt) {
    auto got = read_table_server(rt, "KPT");
    if (got)
      back = *got;
    else
      err = got.error();
    return got.has_value();
  };
  ASSERT_TRUE(read(env.rt)) << err.message;
  EXPECT_EQ(back.password, password);
  EXPECT_EQ(back.shown(), "127.0.0.1:5433/warsztat");

  // Written by hand in clear: taken, and from then on protected in the file.
  ASSERT_TRUE(save_mem_values(env.rt, file.string(),
                              {{"srv_host", value(std::string("serwer"))},
                               {"srv_base", value(std::string("warsztat"))},
                               {"srv_user", value(std::string("kierownik"))},
                               {"srv_pwd", value(password)}}));
  ASSERT_THAT(test::read_bytes(file), HasSubstr(password));
  ASSERT_TRUE(read(env.rt)) << err.message;
  EXPECT_EQ(back.password, password);
  EXPECT_EQ(back.port, 5432);
  EXPECT_THAT(test::read_bytes(file), Not(HasSubstr(password)));
  ASSERT_TRUE(read(env.rt));
  EXPECT_EQ(back.password, password);

  // Another user's key does not open it; a file without the server is no settings.
  runtime other(env.ui, env.clk, env.tmp.path());
  fs::create_directories(env.tmp / "other");
  other.set_family_folder(env.tmp / "other");
  EXPECT_FALSE(read(other));
  EXPECT_EQ(err.number, table_err::access_denied);
  // Until that user keeps settings of their own, which the others never read.
  table_server theirs = some_server();
  theirs.user = "recepcja";
  ASSERT_TRUE(save_table_server(other, "KPT", theirs, true));
  EXPECT_THAT(test::read_bytes(own_table_server_file(other, "KPT")), Not(HasSubstr(password)));
  ASSERT_TRUE(read(other)) << err.message;
  EXPECT_EQ(back.user, "recepcja");
  EXPECT_EQ(back.password, password);
  ASSERT_TRUE(read(env.rt));
  EXPECT_EQ(back.user, "kierownik");
  fs::remove(own_table_server_file(other, "KPT"));
  ASSERT_TRUE(save_mem_values(env.rt, file.string(), {{"srv_user", value(std::string("ktoś"))}}));
  EXPECT_FALSE(read(env.rt));
  EXPECT_EQ(err.number, table_err::database_damaged);
}

TEST(TableServerSettings, AServerThatCannotBeReachedIsAClearErrorWithoutThePassword) {
  test_env env;
  table_server s = some_server();
  s.port = test::free_loopback_port();
  ASSERT_TRUE(save_table_server(env.rt, "KPT", s));
  error_recorder log(env.rt);
  EXPECT_EQ(env.rt.tables().open("kody", {}), nullptr);
  EXPECT_FALSE(env.rt.tables().open_database("KPT"));
  ASSERT_THAT(log.numbers(), ElementsAre(table_err::access_denied, table_err::access_denied));
  for (const auto& e : log.errors) {
    EXPECT_THAT(e.message, HasSubstr("127.0.0.1:" + std::to_string(s.port) + "/warsztat"));
    EXPECT_THAT(e.message, Not(HasSubstr(password)));
  }
}

// The test server does not wait for commits by default; the layer's sessions make it wait,
// so that a write is on the server's disk when the routine returns.
TEST(TableServerSettings, EveryCommitOfTheLayerWaitsForTheServersDisk) {
  HLV_NEED_TABLE_SERVER(admin);
  {
    std::string port = std::to_string(admin->port);
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {admin->host.c_str(),     port.c_str(),
                            admin->base.c_str(),     admin->user.c_str(),
                            admin->password.c_str(), nullptr};
    PGconn* plain = PQconnectdbParams(keys, values, 0);
    PGresult* res = PQexec(plain, "SHOW synchronous_commit");
    EXPECT_STREQ(PQgetvalue(res, 0, 0), "off");
    PQclear(res);
    PQfinish(plain);
  }
  pg_connection db;
  auto connected = db.connect(*admin);
  ASSERT_TRUE(connected) << connected.error().message;
  auto r = db.run("SHOW synchronous_commit", {}, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text(0, 0), "on");
}

// The records of a table in record number order, each as "number kod [deleted]".
std::vector<std::string> listing(test_env& env, const std::string& name) {
  std::vector<std::string> out;
  table* t = env.rt.tables().open(name, {open_mode::exclusive, "", 0, false, {}});
  if (!t) return out;
  for (long r = 1; r <= t->reccount(); ++r) {
    if (t->go_to(r))
      out.push_back(std::to_string(r) + " " + std::string(rtrim(t->text("kod"))));
    else
      out.push_back(std::to_string(r) + " deleted");
  }
  env.rt.tables().close_all();
  return out;
}

TEST(TableServerCopy, ADatabaseGoesToTheServerAndBackWithItsNumbersMarksAndOrders) {
  HLV_NEED_TABLE_SERVER(admin);
  test::server_database db(*admin);
  ASSERT_TRUE(db.ok());
  test_env env;
  auto& reg = env.rt.tables();
  ASSERT_TRUE(create_database(env.rt, "KPT"));
  ASSERT_TRUE(
      create_table(env.rt, "kody", test::structure_of("kod C(4), m M", {{"kod", "kod"}}), "KPT"));
  ASSERT_TRUE(create_table(env.rt, "puste", test::structure_of("kod C(2)"), "KPT"));
  table* t = reg.open("kody", {open_mode::exclusive, "", 0, false, {}});
  ASSERT_NE(t, nullptr);
  for (const char* k : {"CEZA", "ADAM", "BEAT", "DORA"})
    ASSERT_TRUE(t->append({{"kod", std::string(k)}, {"m", std::string("Łódź ") + k}}));
  ASSERT_TRUE(t->go_to(2));
  ASSERT_TRUE(t->delete_record());
  reg.close_all();
  const std::vector<std::string> before = {"1 CEZA", "2 deleted", "3 BEAT", "4 DORA"};
  ASSERT_EQ(listing(env, "kody"), before);

  // With the settings in place the copy goes to the server, and the routines follow it.
  ASSERT_TRUE(save_table_server(env.rt, "KPT", db.settings()));
  std::vector<std::string> copied;
  ASSERT_TRUE(copy_tables_to_server(env.rt, "KPT", &copied));
  EXPECT_THAT(copied, ElementsAre("kody", "puste"));
  fs::remove(env.tmp / "kody.dbf");
  EXPECT_EQ(listing(env, "kody"), before);
  t = reg.open("kody", {});
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->set_order("kod"));
  EXPECT_TRUE(t->seek("B"));
  EXPECT_EQ(t->recno(), 3);
  EXPECT_EQ(t->text("m"), "Łódź BEAT");
  ASSERT_TRUE(t->append({{"kod", std::string("EWA")}}));
  reg.close_all();
  {
    // The console's SQL reads databases on files alone, and says so.
    ASSERT_TRUE(reg.open_database("KPT"));
    error_recorder log(env.rt);
    query_result rows;
    EXPECT_FALSE(query_database(env.rt, "KPT", "SELECT kod FROM kody", {}, rows));
    ASSERT_THAT(log.numbers(), ElementsAre(table_err::access_denied));
    EXPECT_THAT(log.errors[0].message, HasSubstr("na serwerze"));
    reg.close_all();
  }

  // Back to files, the one removed made again; without the settings the files are used.
  copied.clear();
  ASSERT_TRUE(copy_tables_to_files(env.rt, "KPT", &copied));
  EXPECT_THAT(copied, ElementsAre("kody", "puste"));
  fs::remove(table_server_file(env.rt, "KPT"));
  EXPECT_EQ(listing(env, "kody"),
            (std::vector<std::string>{"1 CEZA", "2 deleted", "3 BEAT", "4 DORA", "5 EWA"}));
  EXPECT_TRUE(fs::is_regular_file(env.tmp / "kody.dbf"));
  t = reg.open("kody", {});
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->set_order("kod"));
  EXPECT_TRUE(t->seek("DO"));
  EXPECT_EQ(t->text("m"), "Łódź DORA");
  EXPECT_TRUE(reg.open_database("KPT"));
}

// A table name on the server that would leave the database's folder stops the copy back
// before any file is written.
TEST(TableServerCopy, ATableNameFromTheServerStaysInTheDatabasesFolder) {
  HLV_NEED_TABLE_SERVER(admin);
  test::server_database db(*admin);
  ASSERT_TRUE(db.ok());
  test_env env;
  ASSERT_TRUE(create_database(env.rt, "KPT"));
  ASSERT_TRUE(create_table(env.rt, "kody", test::structure_of("kod C(4)"), "KPT"));
  ASSERT_TRUE(create_table(env.rt, "puste", test::structure_of("kod C(2)"), "KPT"));
  ASSERT_TRUE(save_table_server(env.rt, "KPT", db.settings()));
  ASSERT_TRUE(copy_tables_to_server(env.rt, "KPT"));
  fs::remove(env.tmp / "kody.dbf");
  std::string was = "puste";
  for (const char* hostile : {"../wyciek", "/tmp/wyciek", "a\\b"}) {
    SCOPED_TRACE(hostile);
    pg_connection conn;
    auto connected = conn.connect(db.settings());
    ASSERT_TRUE(connected) << connected.error().message;
    auto r = conn.run("UPDATE hlv_tables SET name=$1 WHERE lower(name)=$2 RETURNING id",
                      {pg_param::of(hostile), pg_param::of(was)}, true);
    ASSERT_TRUE(r) << r.error().message;
    ASSERT_EQ(r->count(), 1);
    was = hostile;
    error_recorder log(env.rt);
    EXPECT_FALSE(copy_tables_to_files(env.rt, "KPT"));
    EXPECT_THAT(log.numbers(), ElementsAre(table_err::invalid_name));
    EXPECT_FALSE(fs::exists(env.tmp / "kody.dbf"));
    EXPECT_FALSE(fs::exists(env.tmp.path().parent_path() / "wyciek.dbf"));
  }
}

// A port the settings file cannot mean is the default one.
TEST(TableServerSettings, APortOutsideThePortNumbersIsTheDefault) {
  test_env env;
  for (double port : {0.5, 1e300, -3.0, 70000.0, 5433.0}) {
    SCOPED_TRACE(port);
    table_server s = some_server();
    ASSERT_TRUE(save_table_server(env.rt, "KPT", s));
    std::vector<named_value> vars;
    ASSERT_EQ(read_mem(env.rt, table_server_file(env.rt, "KPT").string(), vars), mem_load::loaded);
    for (auto& [name, v] : vars)
      if (name == "srv_port") v = value(port);
    ASSERT_TRUE(save_mem_values(env.rt, table_server_file(env.rt, "KPT").string(), vars));
    auto back = read_table_server(env.rt, "KPT");
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->port, port == 5433.0 ? 5433 : 5432);
  }
}

TEST(TableServerCopy, ATableInUseIsNotCopied) {
  HLV_NEED_TABLE_SERVER(admin);
  test::server_database db(*admin);
  ASSERT_TRUE(db.ok());
  test_env env;
  ASSERT_TRUE(create_database(env.rt, "KPT"));
  ASSERT_TRUE(create_table(env.rt, "kody", test::structure_of("kod C(4)"), "KPT"));
  test::other_user b(env);
  ASSERT_NE(b.rt.tables().open("kody", {}), nullptr);
  ASSERT_TRUE(save_table_server(env.rt, "KPT", db.settings()));
  error_recorder log(env.rt);
  EXPECT_FALSE(copy_tables_to_server(env.rt, "KPT"));
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::access_denied));
}

// The server of this test alone, which it stops while a write waits on it.
TEST(TableServerStop, AServerStoppedInTheMiddleOfAWriteLeavesNothingHalfWritten) {
  test::pg_server server(fs::temp_directory_path() / ("hlv_pg_stop_" + std::to_string(::getpid())));
  if (server.absent()) GTEST_SKIP() << server.why();
  ASSERT_TRUE(server.ok()) << server.why();
  test::server_database db(server.settings());
  ASSERT_TRUE(db.ok());
  test_env env;
  ASSERT_TRUE(save_table_server(env.rt, "KPT", db.settings()));
  ASSERT_TRUE(
      create_table(env.rt, "kody", test::structure_of("kod C(4)", {{"kod", "kod"}}), "KPT"));
  table* t = env.rt.tables().open("kody", {});
  ASSERT_NE(t, nullptr);
  for (const char* k : {"ADAM", "BEAT", "CEZA"}) ASSERT_TRUE(t->append({{"kod", std::string(k)}}));
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "\"N" + strzero(i, 3) + "\"\r\n";
  test::write_bytes(env.tmp / "nowe.txt", lines);

  // Another session's unfinished insert of record 4 holds the fifty new records back.
  pg_connection holder;
  auto connected = holder.connect(db.settings());
  ASSERT_TRUE(connected) << connected.error().message;
  auto id = holder.run("SELECT id FROM hlv_tables WHERE name='KODY'", {}, false);
  ASSERT_TRUE(id);
  std::string data = "hlv_t" + std::string(id->text(0, 0));
  ASSERT_TRUE(holder.begin());
  ASSERT_TRUE(holder.exec("INSERT INTO " + data + "(_rec) VALUES(4)", {}, true));

  error_recorder log(env.rt);
  bool appended = true;
  std::thread writer([&] { appended = t->append_delimited(env.tmp / "nowe.txt"); });
  bool waiting = false;
  for (int i = 0; i < 4000 && !waiting; ++i) {
    pg_connection look;
    if (look.connect(db.settings())) {
      auto r = look.run("SELECT count(*) FROM pg_locks WHERE NOT granted", {}, false);
      waiting = r && r->number(0, 0) > 0;
    }
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(waiting);
  server.stop_now();
  writer.join();
  EXPECT_FALSE(appended);
  ASSERT_THAT(log.numbers(), ElementsAre(table_err::write_error));
  EXPECT_THAT(log.errors[0].message, HasSubstr("przerwane"));
  EXPECT_THAT(log.errors[0].message, HasSubstr(db.settings().shown()));
  // It broke before its commit was sent: nothing of it is there, known without the server.
  EXPECT_THAT(log.errors[0].message, Not(HasSubstr("Nie wiadomo")));
  EXPECT_EQ(t->last_failed_write(), write_outcome::not_stored);

  // Started again, the server has the three records and nothing of the fifty; the table
  // opened before says that it has to be opened again.
  ASSERT_TRUE(server.restart());
  EXPECT_FALSE(t->go_to(1));
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::write_error, table_err::read_error));
  env.rt.tables().close_all();
  t = env.rt.tables().open("kody", {});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->reccount(), 3);
  EXPECT_THAT(test::column(*t, "kod"), ElementsAre("ADAM", "BEAT", "CEZA"));
  EXPECT_TRUE(t->append({{"kod", std::string("DORA")}}));
  EXPECT_EQ(t->reccount(), 4);
}

// The server of the test below, for the session it ends just before a commit is sent.
const table_server* admin_of_commits = nullptr;

// Ends the session of the server process `pid` from another session and waits until it is
// gone, as a server or network that fails at that moment would end it.
void end_session(const table_server& admin, int pid) {
  pg_connection other;
  auto connected = other.connect(admin);
  ASSERT_TRUE(connected) << connected.error().message;
  auto r = other.run("SELECT pg_terminate_backend($1, 10000)",
                     {{pg_type::int4, std::to_string(pid), false}}, false);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->truth(0, 0));
}

void end_session_before_commit(const pg_connection& c) {
  end_session(*admin_of_commits, c.backend_pid());
}

// The server process of the session in the database `base` whose commit waits to be answered
// (0: none within ten seconds).
int waiting_for_answer(const table_server& admin, const std::string& base) {
  pg_connection look;
  if (!look.connect(admin)) return 0;
  for (int i = 0; i < 10000; ++i) {
    auto r = look.run("SELECT pid FROM pg_stat_activity WHERE wait_event='SyncRep' AND datname=$1",
                      {pg_param::of(base)}, false);
    if (!r) return 0;
    if (r->count() == 1) return static_cast<int>(r->number(0, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

// A commit whose answer never reaches the program: the write may be on the server although
// the call failed. The server of this test waits, before it answers a commit, for a standby
// server that never comes, with the commit already on its disk; the session is then ended,
// or the whole server stopped at once. A session ended just before its COMMIT goes out is
// the other end of the same failure: nothing of the write is there. Either way the call says
// the outcome is unknown, and the table finds out which it is from the server.
TEST(TableServerStop, AWriteWhoseCommitGotNoAnswerIsFoundOutOnTheServer) {
  test::pg_server server(fs::temp_directory_path() /
                         ("hlv_pg_doubt_" + std::to_string(::getpid())));
  if (server.absent()) GTEST_SKIP() << server.why();
  ASSERT_TRUE(server.ok()) << server.why();
  test::server_database db(server.settings());
  ASSERT_TRUE(db.ok());
  test_env env;
  ASSERT_TRUE(save_table_server(env.rt, "KPT", db.settings()));
  ASSERT_TRUE(create_table(env.rt, "kody", test::structure_of("kod C(4)"), "KPT"));
  table* t = env.rt.tables().open("kody", {});
  ASSERT_NE(t, nullptr);
  for (const char* k : {"ADAM", "BEAT", "CEZA"}) ASSERT_TRUE(t->append({{"kod", std::string(k)}}));
  env.rt.tables().close_all();

  auto admin = [&](const std::string& sql) {
    pg_connection c;
    auto connected = c.connect(server.settings());
    ASSERT_TRUE(connected) << connected.error().message;
    auto r = c.exec(sql, {}, false);
    ASSERT_TRUE(r) << r.error().message;
  };
  // From its start on, the server waits for the standby at every commit.
  admin("ALTER SYSTEM SET synchronous_standby_names = 'nikt'");
  server.stop_now();
  ASSERT_TRUE(server.restart());
  struct no_standby {
    std::function<void()> undo;
    ~no_standby() { undo(); }
  } answers_again{[&] {
    admin("ALTER SYSTEM RESET synchronous_standby_names");
    admin("SELECT pg_reload_conf()");
  }};

  enum class cut { session_while_waiting, server_while_waiting, session_before_commit };
  struct write_case {
    const char* what;
    std::function<bool(table&)> write;
    cut how;
    write_outcome outcome;
    std::vector<std::string> after;  // the table then, as listing() gives it
  };
  const std::vector<write_case> cases = {
      {"append",
       [](table& k) {
         return k.append({{"kod", std::string("DORA")}});
       },
       cut::session_while_waiting,
       write_outcome::stored,
       {"1 ADAM", "2 BEAT", "3 CEZA", "4 DORA"}},
      {"replace",
       [](table& k) { return k.go_to(1) && k.replace("kod", std::string("ALA")); },
       cut::session_before_commit,
       write_outcome::not_stored,
       {"1 ADAM", "2 BEAT", "3 CEZA", "4 DORA"}},
      {"delete",
       [](table& k) { return k.go_to(2) && k.delete_record(); },
       cut::session_while_waiting,
       write_outcome::stored,
       {"1 ADAM", "2 deleted", "3 CEZA", "4 DORA"}},
      {"append",
       [](table& k) {
         return k.append({{"kod", std::string("EWA")}});
       },
       cut::session_before_commit,
       write_outcome::not_stored,
       {"1 ADAM", "2 deleted", "3 CEZA", "4 DORA"}},
      {"replace",
       [](table& k) { return k.go_to(3) && k.replace("kod", std::string("CYRK")); },
       cut::server_while_waiting,
       write_outcome::stored,
       {"1 ADAM", "2 deleted", "3 CYRK", "4 DORA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(static_cast<int>(c.how)));
    t = env.rt.tables().open("kody", {});
    ASSERT_NE(t, nullptr);
    error_recorder log(env.rt);
    bool written = true;
    if (c.how == cut::session_before_commit) {
      admin_of_commits = &server.settings();
      pg_connection::before_commit = end_session_before_commit;
      written = c.write(*t);
      pg_connection::before_commit = nullptr;
    } else {
      std::thread writer([&] { written = c.write(*t); });
      int pid = waiting_for_answer(server.settings(), db.settings().base);
      if (pid == 0) {
        answers_again.undo();
        writer.join();
        FAIL() << "the commit did not wait for its answer";
      }
      if (c.how == cut::session_while_waiting)
        end_session(server.settings(), pid);
      else
        server.stop_now();
      writer.join();
    }
    EXPECT_FALSE(written);
    ASSERT_THAT(log.numbers(), ElementsAre(table_err::write_error));
    EXPECT_THAT(log.errors[0].message, HasSubstr("Nie wiadomo"));
    if (c.how == cut::server_while_waiting) {
      // Nobody to ask while the server is down.
      EXPECT_EQ(t->last_failed_write(), write_outcome::unknown);
      ASSERT_TRUE(server.restart());
    }
    EXPECT_EQ(t->last_failed_write(), c.outcome);
    // Asked again, the answer stays.
    EXPECT_EQ(t->last_failed_write(), c.outcome);
    env.rt.tables().close_all();
    EXPECT_EQ(listing(env, "kody"), c.after);
  }
}

}  // namespace
}  // namespace hlv
