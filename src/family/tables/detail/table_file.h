// One table (or one temporary cursor in memory) as the connection that reads and writes it.
// The work areas that show the same table in one runtime share one table_file, so their locks
// are one user's locks. Internal to the table layer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "family/core/result.h"
#include "family/tables/key_expr.h"
#include "family/tables/table_structure.h"

namespace hlv {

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
// are the SQLite file (detail/sqlite_table.h) and a table on a PostgreSQL server
// (detail/pg_table.h);
// both give the same rows, record numbers, deleted marks, locks and error numbers.
class table_file {
 public:
  virtual ~table_file() = default;
  table_file(const table_file&) = delete;
  table_file& operator=(const table_file&) = delete;

  // Opens a table file the layer made, holding it shared or exclusively for this program.
  static result<std::shared_ptr<table_file>> open(const std::filesystem::path& file,
                                                  bool exclusive);
  static result<std::shared_ptr<table_file>> memory(const table_structure& s);
  // Writes a complete table file with `rows` (record n the n-th; those `deleted` marks, when
  // given, marked deleted) under a temporary name and renames it over `file`; the caller sees
  // to it that nobody has `file` open.
  static result<> write_new(const std::filesystem::path& file, const table_structure& s,
                            const std::string& database, const std::vector<record>& rows,
                            const std::vector<bool>* deleted = nullptr);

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
  // True with the row in `out`, false when there is none. `key` and `rec` are the position
  // moved from (next, prev), the key looked for (seek) or the record wanted (by_rec). Order 0
  // is record number order. Records marked deleted are never returned.
  virtual result<bool> read(nav how, int order, const std::string& key, long rec,
                            table_row& out) = 0;
  // Record count including records marked deleted; the non-deleted ones.
  virtual result<long> record_count() = 0;
  virtual result<long> live_count() = 0;

  // Appends records (blank ones by default) in one write on disk; gives the first new record
  // number. Fails with 108 while another user has the table locked.
  virtual result<long> append(const std::vector<record>& rows) = 0;
  // Replaces fields of one record, rereading it inside the write so that another user's
  // change of the other fields is kept; `out` is the record as written, read in `order`.
  // Fails with 109 (108) while another user holds the record (the table).
  virtual result<> update(long rec, const std::vector<std::pair<int, scalar>>& changes, int order,
                          table_row& out) = 0;
  virtual result<> mark_deleted(long rec) = 0;
  // Removes the records marked deleted and numbers the others 1..n again.
  virtual result<> pack() = 0;
  virtual result<> zap() = 0;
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
  // The record as stored now, whatever its deleted mark: false when there is none.
  virtual result<bool> reread(long rec, int order, table_row& out) = 0;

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
  // The failure of a write that another user keeps out: by their table lock (`by_table`), or
  // by their lock of record `rec`.
  failure held_by_other(bool by_table, long rec) const;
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
  // The next row, null at the end: the caller may take its storage (swap it with its own,
  // which then serves a later batch) until the next call.
  virtual result<table_row*> next() = 0;
  // Go on after another position (the caller moved meanwhile).
  virtual void restart_after(std::string key, long rec) = 0;
};

}  // namespace hlv
