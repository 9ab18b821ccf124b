// A second program for the table tests: opens a table in a folder the way another
// workstation would (from the server when the folder holds a database's server settings), does one
// thing, says "ready <result>" and keeps what it holds until its input closes (or it is killed).
//
//   table_peer FOLDER TABLE lock-record N | lock-table | open-exclusive |
//              replace N FIELD TEXT | read N FIELD | increment N FIELD MS
//
// increment waits for a line on its input, then adds 1 to a number field of record N under the
// record's lock, one write after another, until its input closes, and says "done <how many>"
// ("failed <how many>" when a write or its lock failed first). Its table files lie on a
// disk that takes MS milliseconds to confirm each write to it (a busy disk, a share on the
// network): each sync of SQLite's waits that long first.
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "family/core/helpers.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/module_table.h"
#include "family/tables/table_registry.h"

namespace {

// SQLite's own files behind a file of ours that waits before each sync.
int sync_wait_us = 0;
sqlite3_vfs* disk = nullptr;
sqlite3_vfs slow_disk;
sqlite3_io_methods slow_methods;

struct slow_file {
  sqlite3_file base;
  // SQLite's own file lies right after ours (szOsFile counts both).
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* real(sqlite3_file* f) {
  return reinterpret_cast<slow_file*>(f)->real();
}

void make_slow_methods() {
  auto& m = slow_methods;
  m.iVersion = 1;  // no shared memory, no mapping: a rollback journal needs neither
  m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
  m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), b, n, at);
  };
  m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xWrite(real(f), b, n, at);
  };
  m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
    return real(f)->pMethods->xTruncate(real(f), n);
  };
  m.xSync = [](sqlite3_file* f, int flags) {
    ::usleep(static_cast<useconds_t>(sync_wait_us));
    return real(f)->pMethods->xSync(real(f), flags);
  };
  m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
    return real(f)->pMethods->xFileSize(real(f), n);
  };
  m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
  m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
  m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
  };
  m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  };
  m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
  m.xDeviceCharacteristics = [](sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
  };
}

void slow_syncs(int ms) {
  sync_wait_us = ms * 1000;
  disk = sqlite3_vfs_find(nullptr);
  make_slow_methods();
  slow_disk = *disk;
  slow_disk.zName = "hlv-slow-disk";
  slow_disk.szOsFile = static_cast<int>(sizeof(slow_file)) + disk->szOsFile;
  slow_disk.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    int rc = disk->xOpen(disk, name, real(f), flags, out);
    f->pMethods = rc == SQLITE_OK && real(f)->pMethods ? &slow_methods : nullptr;
    return rc;
  };
  // A journal's end syncs its folder as well.
  slow_disk.xDelete = [](sqlite3_vfs*, const char* name, int sync_folder) {
    if (sync_folder) ::usleep(static_cast<useconds_t>(sync_wait_us));
    return disk->xDelete(disk, name, sync_folder);
  };
  sqlite3_vfs_register(&slow_disk, 1);
}

// A line of its input (false: the input closed first).
bool line_read() {
  char c;
  while (::read(0, &c, 1) == 1)
    if (c == '\n') return true;
  return false;
}

bool input_closed() {
  pollfd p{0, POLLIN, 0};
  char c;
  return ::poll(&p, 1, 0) == 1 && ::read(0, &c, 1) <= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt(ui, clk, argv[1]);
  // The test's family folder holds the key that opens the server settings' password.
  if (std::filesystem::is_directory(std::filesystem::path(argv[1]) / "family"))
    rt.set_family_folder(std::filesystem::path(argv[1]) / "family");
  std::string what = argv[3];
  if (what == "increment" && argc >= 7) slow_syncs(std::atoi(argv[6]));
  hlv::open_request req;
  if (what == "open-exclusive") req.mode = hlv::open_mode::exclusive;
  hlv::table* t = rt.tables().open(argv[2], req);
  std::string result;
  if (!t) {
    result = "0";
  } else if (what == "open-exclusive") {
    result = "1";
  } else if (what == "lock-table") {
    result = t->lock_table() ? "1" : "0";
  } else if (argc >= 5 && t->go_to(std::atol(argv[4]))) {
    if (what == "lock-record")
      result = t->lock_record() ? "1" : "0";
    else if (what == "replace" && argc >= 7)
      result = t->replace(argv[5], std::string(argv[6])) ? "1" : "0";
    else if (what == "read" && argc >= 6)
      result = std::string(hlv::rtrim(t->text(argv[5])));
    else if (what == "increment" && argc >= 7)
      result = "1";
  }
  std::cout << "ready " << result << std::endl;
  if (t && result == "1" && what == "increment") {
    long rec = std::atol(argv[4]), done = 0;
    bool ok = line_read();
    while (ok && !input_closed()) {
      ok = t->go_to(rec) && hlv::lock_within(*t, hlv::lock_scope::one_record) &&
           t->replace(argv[5], t->number(argv[5]) + 1);
      t->unlock_record(rec);
      if (ok) ++done;
    }
    std::cout << (ok ? "done " : "failed ") << done << std::endl;
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
