// The SQLite engine: one table file (or one temporary cursor in memory) as the connection
// that reads and writes it, and its scan. Internal to the table layer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "family/tables/detail/change_counter.h"
#include "family/tables/detail/table_file.h"
#include "family/tables/detail/table_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hlv {

class sqlite_row_stream;

// The SQLite engine. The file is an SQLite 3 database holding:
//   meta(name, value)   format "hlv-table 1", the field list, the orders, the database name
//   data                _rec INTEGER PRIMARY KEY (the record number), _del (the deleted
//                       mark), one column per field, _k1.._kN (each order's key, as bytes)
//   order_1..order_N    partial indexes on the keys of the records not marked deleted
// Texts are UTF-8 in the file; dates "yyyy-mm-dd", date-times "yyyy-mm-dd hh:mm:ss".
class sqlite_table_file final : public table_file {
 public:
  ~sqlite_table_file() override;

  static result<std::shared_ptr<sqlite_table_file>> open_file(const std::filesystem::path& file,
                                                              bool exclusive);
  static result<std::shared_ptr<sqlite_table_file>> in_memory_table(const table_structure& s);
  static result<> write_file(const std::filesystem::path& file, const table_structure& s,
                             const std::string& database, const std::vector<record>& rows,
                             const std::vector<bool>* deleted = nullptr);

  lock_file& locks() { return locks_; }
  void close() override;
  bool closed() const override { return db_ == nullptr; }
  result<bool> read(nav how, int order, const std::string& key, long rec, table_row& out) override;
  result<long> record_count() override;
  result<long> live_count() override;
  result<long> append(const std::vector<record>& rows) override;
  result<> update(long rec, const std::vector<std::pair<int, scalar>>& changes, int order,
                  table_row& out) override;
  result<> mark_deleted(long rec) override;
  result<> pack() override;
  result<> zap() override;
  // The change counter in the file's header, read without locking.
  std::uint64_t version() const override;
  result<bool> reread(long rec, int order, table_row& out) override;
  bool lock_record(long rec) override { return in_memory() || locks_.lock_record(rec); }
  bool lock_table() override { return in_memory() || locks_.lock_table(); }
  bool owns_record(long rec) const override { return in_memory() || locks_.owns_record(rec); }
  void unlock_record(long rec) override { locks_.unlock_record(rec); }
  void unlock_all() override { locks_.unlock_all(); }
  std::unique_ptr<row_stream> stream(int order, bool after, std::string key, long rec) override;

 private:
  friend class sqlite_row_stream;
  sqlite_table_file() = default;
  result<> configure(bool memory);
  result<> load_meta();
  result<sqlite3_stmt*> stmt(const std::string& sql);
  result<> exec(const char* sql);
  // The failure SQLite's result `rc` stands for.
  failure fail(int rc, bool writing) const;
  // One step of a statement that gives one row: its first column as a number.
  result<long> count(const std::string& sql);
  void before_write();
  void decode(sqlite3_stmt* s, table_row& out, bool with_key) const;
  // Steps a bound statement of one row into `out`: true with a row, false past the end.
  result<bool> step_row(sqlite3_stmt* s, bool with_key, std::uint64_t version, table_row& out);
  void bind_values(sqlite3_stmt* s, int first_param, const record& r) const;
  const std::string& select_list() const { return select_list_; }
  std::string order_sql(int order, nav how) const;
  // Fails when the locks cannot keep other users out: the lock file is read-only, or no
  // longer the one on disk.
  result<> locks_usable() const;
  result<> write_guard(long rec);
  // A write transaction that waits for other writers; end_write commits when the write so
  // far succeeded, else rolls back, and succeeds when the write is on disk.
  result<> begin_write();
  result<> end_write(result<> so_far);
  // Another program's write in the way: SQLite asks again every moment (count: how often it
  // has asked in this wait). A read that waits joins the readers' line of the lock file.
  static int on_busy(void* self, int count);
  // While it lives, this program writes: it has passed the readers' line (waiting for those
  // in it) and waits for other writers without joining the line.
  struct write_scope {
    explicit write_scope(sqlite_table_file& f);
    ~write_scope();
    write_scope(const write_scope&) = delete;
    write_scope& operator=(const write_scope&) = delete;
    sqlite_table_file& f;
    bool was;
  };
  // Leaves the readers' line, if the read joined it, when the read ends.
  struct read_scope {
    ~read_scope() { f.locks_.leave_line(); }
    sqlite_table_file& f;
  };
  bool writing_ = false;
  std::chrono::steady_clock::time_point busy_since_, busy_last_;
  std::string insert_sql_, update_sql_;

  sqlite3* db_ = nullptr;
  std::string select_list_;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
  // The moves' statements by order and kind, looked up without building their text.
  std::vector<std::vector<sqlite3_stmt*>> nav_;
  result<sqlite3_stmt*> nav_stmt(int order, int kind);
  void forget_statements();
  std::vector<sqlite_row_stream*> streams_;
  lock_file locks_;
  change_counter counter_;
  std::uint64_t counter_from_file() const;
};

// The SQLite engine's scan. The rows are read ahead a
// few at a time and the statement is reset after each batch, so that no read lock is held
// while the scan's body runs: a read lock held across the body would stop every other
// program's writes for as long as the body takes. The rows read ahead are given only while
// nobody has written since they were read; otherwise (and after a write through the same
// table_file) the next row is read afresh after the last one given.
class sqlite_row_stream final : public row_stream {
 public:
  // From the first row, or after (key, rec) when `after` is set.
  sqlite_row_stream(sqlite_table_file& f, int order, bool after, std::string key, long rec);
  ~sqlite_row_stream() override;
  sqlite_row_stream(const sqlite_row_stream&) = delete;
  sqlite_row_stream& operator=(const sqlite_row_stream&) = delete;
  // The next row, read ahead: the caller may take its storage (swap it with its own, which
  // then serves a later batch) until the next call.
  result<table_row*> next() override;
  // Go on after another position (the caller moved meanwhile).
  void restart_after(std::string key, long rec) override;
  // The rows read ahead may be out of date (this program wrote): the next is read afresh.
  void drop_ahead();
  // Also lets go of the statement, before the connection closes.
  void suspend();

 private:
  // The rows from the first on; the rest of the key after (key_, rec_); the keys beyond it
  // (in record number order: the records after rec_).
  enum class part { from_top, rest_of_key, beyond };
  result<> read_ahead();
  // Nobody has written since the last batch was read.
  bool unchanged() const;
  // Reads rows of one part until the batch is full (true) or the part ends (false).
  result<bool> read_rows(part which);
  sqlite_table_file& f_;
  int order_;
  bool after_;
  std::string key_;  // of the last row given
  long rec_;
  bool done_ = false;                        // the last batch reached the end
  bool key_done_ = false;                    // it ended with every row of its last key
  std::uint64_t version_ = unknown_version;  // the file's change counter before the batch
  sqlite3_stmt* s_[3] = {};                  // by part
  std::vector<table_row> ahead_;
  std::size_t given_ = 0, read_ = 0;  // of ahead_
  std::size_t batch_ = 1;             // grows while nothing interrupts the scan
};

}  // namespace hlv
