// The PostgreSQL server of the table tests, started by scripts/pg_test_server on a free
// loopback port: one per test run when ctest starts it as a fixture (it writes
// HLV_TEST_PG_DIR/server.info), otherwise one per test program, stopped when it ends.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "family/tables/table_server.h"

namespace hlv::test {

// A server of the test's own, in a folder of its own, for the tests that stop it. The folder
// must lie where the server's unprivileged user can reach it (as root: not in a folder only
// root may enter).
class pg_server {
 public:
  // Starts it; ok() false (with why()) when that failed or no server binary exists.
  explicit pg_server(std::filesystem::path dir);
  ~pg_server();
  pg_server(const pg_server&) = delete;
  pg_server& operator=(const pg_server&) = delete;
  bool ok() const { return ok_; }
  // No server binary is installed: the only reason a test may skip rather than fail.
  bool absent() const { return absent_; }
  const std::string& why() const { return why_; }
  // The settings of its database "postgres".
  const table_server& settings() const { return settings_; }
  // pg_ctl stop -m immediate: the server ends at once, as a power cut would end it.
  void stop_now();
  // Starts it again on the same port and data.
  bool restart();

 private:
  std::filesystem::path dir_;
  bool ok_ = false;
  bool absent_ = false;
  std::string why_;
  table_server settings_;
};

// The run's server; nullptr (and why) when none can be had. `absent` tells whether that is
// because no server binary is installed.
const table_server* test_table_server(std::string* why, bool* absent = nullptr);

// Fails the test when no server can be had, or skips it when no server binary is installed;
// the run's server otherwise.
#define HLV_NEED_TABLE_SERVER(srv)                                                            \
  std::string srv##_why;                                                                      \
  bool srv##_absent = false;                                                                  \
  const ::hlv::table_server* srv = ::hlv::test::test_table_server(&srv##_why, &srv##_absent); \
  if (!srv && srv##_absent) GTEST_SKIP() << srv##_why;                                        \
  ASSERT_NE(srv, nullptr) << srv##_why

// A new empty database on a server, dropped when the object goes.
class server_database {
 public:
  explicit server_database(const table_server& admin);
  ~server_database();
  server_database(const server_database&) = delete;
  server_database& operator=(const server_database&) = delete;
  const table_server& settings() const { return settings_; }
  bool ok() const { return ok_; }

 private:
  table_server admin_, settings_;
  bool ok_ = false;
};

}  // namespace hlv::test
