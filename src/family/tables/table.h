// A table (or temporary cursor) open in a work area: the current record, navigation in the
// current order, seeks, field values and writes. Every write is on disk when the call
// returns. Records marked deleted are invisible to every move, seek, count and scan.
//
// Failures are reported to the runtime's error handler (with the numbers of table_errors.h)
// and the call returns false; a handler that answers "retry" has the operation run again.
//
// The fields shown are the current record as stored: when another program writes to the
// table, the next look at a field reads the record again. A table object lives until its
// work area is closed; callers that keep one across other calls look it up by alias.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "family/tables/detail/table_file.h"

namespace hlv {

class table_registry;

// Delimited text: the separator between fields and the quote around texts (0: none).
struct delimited_format {
  char separator = ',';
  char quote = '"';
};

using field_values = std::vector<std::pair<std::string, scalar>>;

// A callable passed down without copying it (the operations that may be retried): true or
// false, what the routine answers, or the failure to report.
class table_op {
 public:
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, table_op>)
      table_op(F&& f)  // NOLINT: made from lambdas at the call
      : obj_(static_cast<const void*>(&f)), call_([](const void* o) -> result<bool> {
          return (*static_cast<std::remove_reference_t<F>*>(const_cast<void*>(o)))();
        }) {}
  result<bool> operator()() const { return call_(obj_); }

 private:
  const void* obj_;
  result<bool> (*call_)(const void*);
};

class table {
 public:
  table(table_registry& reg, int area, std::string alias, std::shared_ptr<table_file> file);
  ~table();
  table(const table&) = delete;
  table& operator=(const table&) = delete;

  const std::string& alias() const { return alias_; }
  int area() const { return area_; }
  bool is_cursor() const { return file_->in_memory(); }
  bool exclusive() const { return file_->exclusive(); }
  bool is_open() const { return !closed_; }
  const table_structure& structure() const { return file_->structure(); }
  const std::filesystem::path& file() const { return file_->path(); }
  const std::string& database() const { return file_->database(); }

  // Position. At the end of the table the record number is the record count plus one and
  // every field reads blank.
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  long recno();
  long reccount();  // every record, those marked deleted too
  long count();     // the records a scan would visit; the current record stays

  bool go_top() { return go_end(true); }
  bool go_bottom() { return go_end(false); }
  // False (and no move) for a number outside the table; a record marked deleted is not
  // shown: the table is then at its end.
  bool go_to(long rec);
  // Moves n records in the current order; past the last one the table is at its end, before
  // the first one it stays on the first with bof() true. False when it could not move all.
  bool skip(long n = 1);
  // The first record, in the current order, whose key begins with `key`; otherwise the
  // table is at its end.
  bool seek(std::string_view key);

  // 0 is record number order; 1.. the orders of the structure.
  int order() const { return order_; }
  std::string order_name() const;
  bool set_order(int n);
  bool set_order(std::string_view name);
  // The current record's key in the current order.
  const std::string& key() const {
    follow_others();
    return key_;
  }

  // Field values of the current record; an unknown name is reported (12) and reads empty.
  int field_no(std::string_view name) const;
  const scalar& get(std::string_view field) const;
  const scalar& get(int field_no) const;
  std::string text(std::string_view field) const { return as_text(get(field)); }
  double number(std::string_view field) const { return as_number(get(field)); }
  bool logical(std::string_view field) const { return as_logical(get(field)); }
  hlv::date date(std::string_view field) const;
  hlv::datetime datetime(std::string_view field) const;
  const record& values() const {
    follow_others();
    return values_;
  }

  // Writes fields of the current record. The record is locked for the write unless this
  // program holds its lock already; another user's lock fails it (109, or 108 for a table
  // lock). A value that does not fit (39) or has another type (9) writes nothing.
  bool replace(std::string_view field, scalar v);
  bool replace(const field_values& values);
  // A blank record (or one with these values) at the end, made the current record.
  bool append_blank();
  bool append(const field_values& values);
  // Marks the current record deleted; the table stays on it until it moves.
  bool delete_record();
  // Removes the records marked deleted (numbering the rest anew) / all records. Both need
  // the table opened exclusively, or a cursor.
  bool pack();
  bool zap();
  // What became of the last write through this table (any work area showing it) that failed
  // in its storage. On files, and whenever it failed before its commit was sent, nothing of it
  // is there. On a server whose connection broke while the commit was on its way, or its
  // answer (the error says so), it may be there: this asks the server, which tells once the
  // session that wrote has ended; unknown until then, or while the server cannot be reached.
  // Ask before the table is closed, and write again only after not_stored.
  write_outcome last_failed_write() { return file_->last_failed_write(); }

  // Locks that other users respect until unlock() or the table is closed. Several records
  // may be locked at once. A single attempt; false when another user holds it.
  bool lock_record();
  bool lock_table();
  bool record_locked() const;  // by this program
  void unlock_record(long rec);
  void unlock();

  // Visits every record (from the top, or from the current one on) in the current order
  // with it made current, until `body` returns false, which leaves the table on that record.
  // Moves and writes inside `body` are allowed; the scan goes on from where the table then
  // is. False when reading failed.
  bool scan(const std::function<bool()>& body);
  bool scan_rest(const std::function<bool()>& body);

  // Records the predicate refuses are skipped like deleted ones (go to a number excepted).
  void set_filter(std::function<bool(const table&)> accept);
  void clear_filter() { filter_ = nullptr; }

  // Fixed-width text lines, one record each: every field but memos takes its width of
  // characters (dates as yyyymmdd, date-times yyyymmddhhmmss, logicals T/F); a short line
  // reads as filled with blanks. A number column that is not a number reads as 0.
  bool append_sdf(const std::filesystem::path& file);
  // Delimited text lines; texts with or without their quotes, values cut to their widths.
  bool append_delimited(const std::filesystem::path& file, delimited_format fmt = {});
  // Writes the records (current order, from the top) as delimited lines ending in CR LF:
  // texts without trailing blanks in quotes, numbers with their decimals, dates yyyymmdd,
  // logicals T/F; memos are left out.
  bool copy_delimited(const std::filesystem::path& file, delimited_format fmt = {});

 private:
  friend class table_registry;
  void close();
  // Runs op, reporting its failure; `what` describes it for the report (built only then).
  bool attempt(const char* routine, std::string_view what, table_op op);
  bool go_end(bool top);
  result<> held_alone() const;  // exclusive or a cursor, as compaction needs
  void show(table_row&& r);
  void show_end();
  bool accept();
  // From the row just read into `r` (when `found`), on in `dir` to the first row the filter
  // takes: false when there is none.
  result<bool> move_to_accepted(table_file::nav dir, result<bool> found, table_row& r);
  result<std::vector<std::pair<int, scalar>>> fit_changes(const field_values& in) const;
  // True when the scan ran to its end or the body stopped it, false when the table closed.
  result<bool> visit(const std::function<bool()>& body, bool from_current);
  result<bool> import_rows(std::vector<record>&& rows);
  void report(failure err) const;
  // Rereads the current record when another program has written to the file since it was
  // read, so that its fields show every write that has returned.
  void follow_others() const;

  table_registry* reg_;
  int area_;
  std::string alias_;
  std::shared_ptr<table_file> file_;
  bool closed_ = false;
  int order_ = 0;
  long rec_ = 0;  // 0 at the end
  mutable std::string key_;
  bool eof_ = true, bof_ = true, found_ = false;
  mutable record values_;
  mutable std::uint64_t version_ = unknown_version;
  std::function<bool(const table&)> filter_;
};

}  // namespace hlv
