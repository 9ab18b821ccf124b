/*
 * Drives the server through the shell script and learns its port, user and password from the
 * server.info file. test_table_server settles once per process which server the tests share, and
 * server_database gives a test its own database there.
 */
#include "support/pg_server.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "family/tables/detail/pg_connection.h"
#include "support/servers.h"

namespace hlv::test {

namespace fs = std::filesystem;

namespace {

std::string script() {
  return (scripts_folder() / "pg_test_server").string();
}

// Reads three pairs of label and value separated by white space, and checks the first label. out
// is changed just when all of them could be read.
bool read_info(const fs::path& file, table_server& out) {
  std::ifstream in(file);
  std::string k1, k2, k3;
  table_server s;
  if (!(in >> k1 >> s.port >> k2 >> s.user >> k3 >> s.password) || k1 != "port") return false;
  s.host = "127.0.0.1";
  s.base = "postgres";
  out = s;
  return true;
}

}  // namespace

pg_server::pg_server(fs::path dir) : dir_(std::move(dir)) {
  // The log lies beside the folder, not in it, and is removed after a successful start.
  std::string cmd =
      script() + " start '" + dir_.string() + "' >/dev/null 2>'" + dir_.string() + ".log'";
  int rc = std::system(cmd.c_str());
  // Status 77 is the script's sign that the binaries are missing, kept apart from a failed start.
  if (WIFEXITED(rc) && WEXITSTATUS(rc) == 77) {
    absent_ = true;
    why_ = "no PostgreSQL server installed (initdb, pg_ctl)";
    return;
  }
  ok_ = rc == 0 && read_info(dir_ / "server.info", settings_);
  if (!ok_) why_ = "the PostgreSQL test server did not start, see " + dir_.string() + ".log";
  std::error_code ec;
  if (ok_) fs::remove(dir_.string() + ".log", ec);
}

pg_server::~pg_server() {
  std::string cmd = script() + " stop '" + dir_.string() + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) {
  }
}

void pg_server::stop_now() {
  std::string cmd = script() + " halt '" + dir_.string() + "'";
  if (std::system(cmd.c_str()) != 0) {
  }
}

bool pg_server::restart() {
  std::string cmd = script() + " resume '" + dir_.string() + "'";
  return std::system(cmd.c_str()) == 0;
}

// The outcome is kept in statics: later calls repeat the first answer, even a failure, without
// another start. own lives until the program ends, and its destructor then stops the server.
const table_server* test_table_server(std::string* why, bool* absent) {
  static table_server shared;
  static std::unique_ptr<pg_server> own;
  static std::string failure;
  static bool none_installed = false;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const char* dir = std::getenv("HLV_TEST_PG_DIR");
#ifdef HLV_TEST_PG_DIR_DEFAULT
    if (!dir || !*dir) dir = HLV_TEST_PG_DIR_DEFAULT;
#endif
    if (!(dir && *dir && read_info(fs::path(dir) / "server.info", shared))) {
      own = std::make_unique<pg_server>(fs::temp_directory_path() /
                                        ("hlv_pg_" + std::to_string(::getpid())));
      if (own->ok())
        shared = own->settings();
      else
        failure = own->why();
      none_installed = own->absent();
    }
  }
  if (!failure.empty()) {
    if (why) *why = failure;
    if (absent) *absent = none_installed;
    return nullptr;
  }
  return &shared;
}

server_database::server_database(const table_server& admin) : admin_(admin), settings_(admin) {
  static std::atomic<int> n{0};
  // Process id and counter keep names apart between parallel programs and within one: process 4321
  // makes hlv_4321_1, then hlv_4321_2.
  settings_.base = "hlv_" + std::to_string(::getpid()) + "_" + std::to_string(++n);
  pg_connection db;
  ok_ = db.connect(admin_) && db.exec("CREATE DATABASE " + settings_.base, {}, true);
}

server_database::~server_database() {
  pg_connection db;
  // Connects to the admin database, because PostgreSQL refuses to drop the one a session is using;
  // FORCE ends sessions a test left open.
  if (db.connect(admin_))
    db.exec("DROP DATABASE IF EXISTS " + settings_.base + " WITH (FORCE)", {}, true);
}

}  // namespace hlv::test
