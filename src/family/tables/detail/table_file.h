// One table (or one temporary cursor in memory) as the connection that reads and writes it.
// The work areas that show the same table in one runtime share one table_file, so their locks
// are one user's locks. Internal to the table layer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "family/tables/detail/change_counter.h"
#include "family/tables/detail/table_lock.h"
#include "family/tables/table_structure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hlv {

struct table_error {
  int number = 0;
  std::string message;
};

// The file's change counter, which every write to disk moves on; unknown after this
// program's own writes.
inline constexpr std::uint64_t unknown_version = ~std::uint64_t{0};

struct table_row {
  long rec = 0;
  record values;
  std::string key;  // of the order it was read in; empty in record number order
  std::uint64_t version = unknown_version;  // the file's change counter before the read
};

class row_stream;

// What became of a write that failed: it left nothing, it reached the table all the same, or
// that cannot be told yet.
enum class write_outcome { not_stored, stored, unknown };

// What the table layer asks of a storage engine: one table as one user holds it. The engines
// are the SQLite file (sqlite_table_file) and a table on a PostgreSQL server (detail/pg_table.h);
// both give the same rows, record numbers, deleted marks, locks and error numbers.
class table_file {
 public:
  virtual ~table_file() = default;
  table_file(const table_file&) = delete;
  table_file& operator=(const table_file&) = delete;

  // Opens a table file the layer made, holding it shared or exclusively for this program.
  static std::shared_ptr<table_file> open(const std::filesystem::path& file, bool exclusive,
                                          table_error& err);
  static std::shared_ptr<table_file> memory(const table_structure& s, table_error& err);
  // Writes a complete table file with `rows` (record n the n-th; those `deleted` marks, when
  // given, marked deleted) under a temporary name and renames it over `file`; the caller sees
  // to it that nobody has `file` open.
  static bool write_new(const std::filesystem::path& file, const table_structure& s,
                        const std::string& database, const std::vector<record>& rows,
                        table_error& err, const std::vector<bool>* deleted = nullptr);

  const table_structure& structure() const { return structure_; }
  const key_expr& key(int order) const { return *keys_[static_cast<std::size_t>(order - 1)]; }
  const std::filesystem::path& path() const { return path_; }
  bool in_memory() const { return path_.empty(); }
  bool exclusive() const { return exclusive_; }
  const std::string& database() const { return database_; }
  // Closes the connection and gives up every lock at once.
  virtual void close() = 0;
  virtual bool closed() const = 0;

  enum class nav { first, last, next, prev, seek, by_rec };
  // 1 a row, 0 none, -1 failure (err). `key` and `rec` are the position moved from (next,
  // prev), the key looked for (seek) or the record wanted (by_rec). Order 0 is record number
  // order. Records marked deleted are never returned.
  virtual int read(nav how, int order, const std::string& key, long rec, table_row& out,
                   table_error& err) = 0;
  // Record count including records marked deleted; the non-deleted ones.
  virtual long record_count(table_error& err) = 0;
  virtual long live_count(table_error& err) = 0;

  // Appends records (blank ones by default) in one write on disk; `first` is the first new
  // record number. Fails with 108 while another user has the table locked.
  virtual bool append(const std::vector<record>& rows, long& first, table_error& err) = 0;
  // Replaces fields of one record, rereading it inside the write so that another user's
  // change of the other fields is kept; `out` is the record as written, read in `order`.
  // Fails with 109 (108) while another user holds the record (the table).
  virtual bool update(long rec, const std::vector<std::pair<int, scalar>>& changes, int order,
                      table_row& out, table_error& err) = 0;
  virtual bool mark_deleted(long rec, table_error& err) = 0;
  // Removes the records marked deleted and numbers the others 1..n again.
  virtual bool pack(table_error& err) = 0;
  virtual bool zap(table_error& err) = 0;
  // What became of the last write that failed. A write on a file that fails leaves nothing;
  // on a server, so does one that fails before its commit is sent, but one whose connection
  // broke while its commit was on its way, or its answer, may be there: the engine then asks
  // the server (see pg_table_file).
  virtual write_outcome last_failed_write() { return write_outcome::not_stored; }

  // A value that moves on with every write another user makes: while it has the value it had
  // before a record was read, nobody has written since. unknown_version when the engine
  // cannot tell (the record is then read again). Constant for cursors and exclusive use,
  // where nobody else can write.
  virtual std::uint64_t version() const = 0;
  // The record as stored now, whatever its deleted mark.
  virtual int reread(long rec, int order, table_row& out, table_error& err) = 0;

  // The locks other users respect (single attempts); locks taken through one table_file never
  // conflict with each other.
  virtual bool lock_record(long rec) = 0;
  virtual bool lock_table() = 0;
  virtual bool owns_record(long rec) const = 0;
  virtual void unlock_record(long rec) = 0;
  virtual void unlock_all() = 0;

  // The rows of one order from the first, or after (key, rec) when `after` is set.
  virtual std::unique_ptr<row_stream> stream(int order, bool after, std::string key, long rec) = 0;

  std::string message_damaged() const;
  virtual std::string display_name() const;

 protected:
  table_file() = default;
  // The structure and its compiled keys, as the engine read them.
  void take_structure(table_structure st);
  // `out`, holding the values just written to record `rec`, as update returns it.
  void as_written(table_row& out, long rec, int order) const;
  std::filesystem::path path_;
  bool exclusive_ = false;
  std::string database_;
  table_structure structure_;
  std::vector<std::shared_ptr<const key_expr>> keys_;
};

// Rows of one order from a position on: what a scan goes through.
class row_stream {
 public:
  virtual ~row_stream() = default;
  // The next row: the caller may take its storage (swap it with its own, which then serves a
  // later batch) until the next call. 1 a row, 0 the end, -1 failure.
  virtual int next(table_row*& out, table_error& err) = 0;
  // Go on after another position (the caller moved meanwhile).
  virtual void restart_after(std::string key, long rec) = 0;
};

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

  static std::shared_ptr<sqlite_table_file> open_file(const std::filesystem::path& file,
                                                      bool exclusive, table_error& err);
  static std::shared_ptr<sqlite_table_file> in_memory_table(const table_structure& s,
                                                            table_error& err);
  static bool write_file(const std::filesystem::path& file, const table_structure& s,
                         const std::string& database, const std::vector<record>& rows,
                         table_error& err, const std::vector<bool>* deleted = nullptr);

  lock_file& locks() { return locks_; }
  void close() override;
  bool closed() const override { return db_ == nullptr; }
  int read(nav how, int order, const std::string& key, long rec, table_row& out,
           table_error& err) override;
  long record_count(table_error& err) override;
  long live_count(table_error& err) override;
  bool append(const std::vector<record>& rows, long& first, table_error& err) override;
  bool update(long rec, const std::vector<std::pair<int, scalar>>& changes, int order,
              table_row& out, table_error& err) override;
  bool mark_deleted(long rec, table_error& err) override;
  bool pack(table_error& err) override;
  bool zap(table_error& err) override;
  // The change counter in the file's header, read without locking.
  std::uint64_t version() const override;
  int reread(long rec, int order, table_row& out, table_error& err) override;
  bool lock_record(long rec) override { return in_memory() || locks_.lock_record(rec); }
  bool lock_table() override { return in_memory() || locks_.lock_table(); }
  bool owns_record(long rec) const override { return in_memory() || locks_.owns_record(rec); }
  void unlock_record(long rec) override { locks_.unlock_record(rec); }
  void unlock_all() override { locks_.unlock_all(); }
  std::unique_ptr<row_stream> stream(int order, bool after, std::string key, long rec) override;

 private:
  friend class sqlite_row_stream;
  sqlite_table_file() = default;
  bool configure(bool memory, table_error& err);
  bool load_meta(table_error& err);
  sqlite3_stmt* stmt(const std::string& sql, table_error& err);
  bool exec(const char* sql, table_error& err);
  bool fail(int rc, bool writing, table_error& err);
  void before_write();
  void decode(sqlite3_stmt* s, table_row& out, bool with_key) const;
  void bind_values(sqlite3_stmt* s, int first_param, const record& r) const;
  const std::string& select_list() const { return select_list_; }
  std::string order_sql(int order, nav how) const;
  // False, with the error, when the locks cannot keep other users out: the lock file is
  // read-only, or no longer the one on disk.
  bool locks_usable(table_error& err) const;
  bool write_guard(long rec, table_error& err);
  // A write transaction that waits for other writers; end_write commits when `ok`, else
  // rolls back, and says whether the write is on disk.
  bool begin_write(table_error& err);
  bool end_write(bool ok, table_error& err);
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
  sqlite3_stmt* nav_stmt(int order, int kind, table_error& err);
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
  int next(table_row*& out, table_error& err) override;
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
  int read_ahead(table_error& err);
  // Nobody has written since the last batch was read.
  bool unchanged() const;
  // Reads rows of one part until the batch is full (1) or the part ends (0), or fails (-1).
  int read_rows(part which, table_error& err);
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

std::string sql_quote_name(const std::string& name);

// The SQL of one move of the engines' reads: `head` selects the live records ("... WHERE
// <not deleted>"), `k` is the order's key column (`ordered`) and the parameters are written
// `key_param` and `rec_param`. Next and previous in an order compare the key alone, or the
// key and the record number together when `key_and_number`.
std::string nav_sql(table_file::nav how, const std::string& head, const std::string& k,
                    bool ordered, const std::string& key_param, const std::string& rec_param,
                    bool key_and_number);

}  // namespace hlv
