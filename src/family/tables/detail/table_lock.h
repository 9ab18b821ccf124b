// Locks that several programs on several workstations respect: advisory byte-range locks
// (open file description locks) on a lock file beside the table. The system drops them when
// the program ends, however it ends, so a crashed workstation leaves no stale lock behind.
//
// Byte 0 says who has the table open: a read lock for each shared user, a write lock for the
// exclusive one. Byte 1 is the readers' place in line (join_line). From record_base on, one
// byte per record number; the table lock is a write lock over all of them, so it excludes and
// is excluded by every other user's record locks. Locks taken through one lock_file never
// conflict with each other.
//
// Locks are only as good as the file they are on: once the lock file has been deleted or
// replaced, another program locks the new file without seeing ours, so no further lock is
// handed out and writes that rely on the locks held are refused (intact()).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>

namespace hlv {

class lock_file {
 public:
  // Opens (creating when needed) the lock file, never through a symbolic link; false with
  // errno-like `error` otherwise. A lock file this user may only read is opened read-only:
  // shared use and reading go on, every write lock is refused.
  bool open(const std::filesystem::path& path, int& error);
  ~lock_file();
  lock_file() = default;
  lock_file(const lock_file&) = delete;
  lock_file& operator=(const lock_file&) = delete;

  bool is_open() const { return fd_ >= 0; }
  bool read_only() const { return read_only_; }
  void close();
  // True while the file opened is still the one on disk under its name.
  bool intact() const;

  // Held until close().
  bool hold_shared();
  bool hold_exclusive();

  enum class holder { none, one_record, table };
  bool lock_record(long rec);
  bool lock_table();
  void unlock_record(long rec);
  void unlock_all();
  // Records being appended, locked only while they are written; the locks of these records
  // that were held before stay.
  bool lock_new(long first, long count);
  void unlock_new(long first, long count);
  bool owns_record(long rec) const { return table_ || records_.count(rec) > 0; }
  bool owns_table() const { return table_; }
  // Who else holds the record (or the whole table) at this moment.
  holder other_holder(long rec) const;

  // The readers' place in line. SQLite lets nobody read while a write is being committed and
  // gives a reader that waits no turn of its own: another program that writes one record
  // after another leaves the file free only for moments between them. A reader that finds
  // the file busy therefore joins the line (a read lock on byte 1) until it has read, and a
  // writer passes the line before each write: it waits while anybody stands in it. A reader
  // then waits at most for the writes already begun. Single attempts.
  bool join_line();
  void leave_line();
  // True when nobody else stands in the line (or this lock file can take no write lock, when
  // this program writes nothing through it anyway).
  bool line_empty() const;

  // The table's structure text, kept in the lock file as a second copy for repairs.
  bool write_note(const std::string& text);
  std::string read_note() const;

  static constexpr long record_base = 1024;

 private:
  bool set_lock(short type, long start, long len);
  bool lock_byte(short type, long at) const;
  std::filesystem::path path_;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool read_only_ = false;
  bool table_ = false;
  bool in_line_ = false;
  std::set<long> records_;
};

}  // namespace hlv
