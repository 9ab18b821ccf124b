// The PostgreSQL engine: one table of a database whose tables live on a server, as the
// connection of one user. Internal to the table layer.
//
// The server's database holds:
//   hlv_tables(id, db, name, fields, orders)   the tables of each family database: its name,
//                                              the table's name (upper case), its structure
//   hlv_t<id>   _rec bigint (the record number), _del (the deleted mark), c1..cN one column
//               per field in field order, _k1.._kN each order's key as bytes; an index per
//               order on (key, record number) over the records not marked deleted
// Names of tables and fields never enter the SQL text: the server's table is named by its
// number and its columns by their place.
//
// Locks are the server's session advisory locks on (id, slot): slot -1 who has the table
// open (shared, or exclusive for exclusive use), slot 0 the table lock, slot n record n. A
// record lock also holds slot 0 shared, so that it excludes and is excluded by a table lock.
// The server drops them all when the session ends, however it ends.
//
// A connection that breaks while a commit is on its way, or its answer, leaves the write
// either wholly on the server or not at all, and the program cannot see which. So every write
// stores its token in the same transaction: in hlv_writes(writer, seq, written) the row of
// this opening (a random writer number, which the session also holds as an advisory lock of
// its own) takes the number of the write. Once the session has ended (its lock is free), the
// row tells whether the write was committed. An opening that ends cleanly takes its row
// away; rows left behind go after thirty days.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "family/tables/detail/pg_connection.h"
#include "family/tables/detail/table_file.h"
#include "family/tables/table_server.h"

namespace hlv {

class pg_table_file final : public table_file {
 public:
  // Opens the table `name` of the family database `database`, shown under `shown_as`.
  static result<std::shared_ptr<pg_table_file>> open_table(const table_server& srv,
                                                           const std::string& database,
                                                           const std::string& name,
                                                           const std::filesystem::path& shown_as,
                                                           bool exclusive);
  ~pg_table_file() override;

  void close() override;
  bool closed() const override { return !db_.is_open(); }
  result<bool> read(nav how, int order, const std::string& key, long rec, table_row& out) override;
  result<long> record_count() override;
  result<long> live_count() override;
  result<long> append(const std::vector<record>& rows) override;
  result<> update(long rec, const std::vector<std::pair<int, scalar>>& changes, int order,
                  table_row& out) override;
  result<> mark_deleted(long rec) override;
  result<> pack() override;
  result<> zap() override;
  // Asks the server when the last failed write's end was not seen: unknown while the server
  // cannot be reached or the session that wrote has not ended yet (five seconds at most).
  write_outcome last_failed_write() override;
  // The server has no cheap counter of other users' writes: the record is read again at
  // every look (constant for exclusive use).
  std::uint64_t version() const override { return exclusive_ ? 0 : unknown_version; }
  result<bool> reread(long rec, int order, table_row& out) override;
  bool lock_record(long rec) override;
  bool lock_table() override;
  bool owns_record(long rec) const override { return table_ || records_.count(rec) > 0; }
  void unlock_record(long rec) override;
  void unlock_all() override;
  std::unique_ptr<row_stream> stream(int order, bool after, std::string key, long rec) override;

  // Up to `limit` rows of an order from the first, or after (key, rec) when `after` is set:
  // true with some, false with none. `out` keeps its storage for the next batch.
  result<bool> read_after(int order, bool after, const std::string& key, long rec,
                          std::size_t limit, std::vector<table_row>& out);
  // Moves on with every write this program makes through the table.
  std::uint64_t own_writes() const { return own_writes_; }

 private:
  friend result<> pg_write_table(const table_server&, const std::string&, const std::string&,
                                 const table_structure&, const std::vector<record>&,
                                 const std::vector<bool>*);
  pg_table_file() = default;
  result<> prepare(long id, table_structure st);
  bool try_lock(int slot, bool shared);
  void unlock(int slot, bool shared);
  std::string read_sql(nav how, int order) const;
  std::string by_number_sql(int order) const;
  void decode(const pg_rows& r, int row, table_row& out, bool with_key) const;
  void add_values(std::vector<pg_param>& p, const record& r) const;
  failure locked_out(long rec);
  // At the start of each write: fails (and nothing changes) when the connection broke before.
  result<> start_write();
  // `sql` with this write's token stored beside it; the token's parameters come after the
  // statement's own `params` (add_token).
  static std::string with_token(const std::string& sql, std::size_t params);
  void add_token(std::vector<pg_param>& p) const;
  // A write that went wrong: its transaction is undone. `at_commit`: the failure met its commit
  // (or the statement that is its own commit), whose end is unknown if the session was lost.
  failure write_failed(bool at_commit, failure f);
  result<> write_done();

  mutable pg_connection db_;
  long id_ = 0;
  std::string data_;  // hlv_t<id>
  std::string select_list_, insert_sql_, append_sql_, update_sql_;
  std::vector<std::vector<std::string>> read_sql_;  // by order and move
  std::set<long> records_;
  std::uint64_t own_writes_ = 0;
  table_server srv_;    // to ask about a write whose end the connection did not see
  long writer_ = 0;     // the opening's writer number
  long writes_ = 0;     // the token of the last write sent
  bool wrote_ = false;  // a write of this opening reached the server
  write_outcome failed_ = write_outcome::not_stored;
  long doubtful_ = 0;  // the token of the write whose end is unknown
  std::string update_token_sql_;
  bool table_ = false;
  bool refused_by_table_ = false;  // the last lock_record met another user's table lock
};

// The catalog of the server database, made when missing.
result<> pg_prepare_catalog(pg_connection& db);
// Creates (or replaces, when nobody has it open) a table of the family database with these
// records; `deleted`, when given, marks records deleted.
result<> pg_write_table(const table_server& srv, const std::string& database,
                        const std::string& name, const table_structure& s,
                        const std::vector<record>& rows, const std::vector<bool>* deleted);
// Whether the family database has that table on the server.
result<bool> pg_has_table(const table_server& srv, const std::string& database,
                          const std::string& name);
// The names of the family database's tables on the server.
result<std::vector<std::string>> pg_table_names(const table_server& srv,
                                                const std::string& database);

}  // namespace hlv
