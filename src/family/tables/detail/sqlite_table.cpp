#include "family/tables/detail/sqlite_table.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/tables/detail/table_sql.h"
#include "family/tables/table_codec.h"
#include "family/tables/table_errors.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

constexpr const char* format_tag = "hlv-table 1";

// Waits this long for another program's write to end before reporting the table busy.
constexpr auto busy_wait = std::chrono::milliseconds(5000);
// The pause between two looks at a busy file. SQLite's own timeout sleeps the longer the
// longer it has waited (a tenth of a second at a time in the end): a reader that looks that
// seldom misses the moments between another program's writes, one after another, until it
// gives up, and a writer waiting to commit keeps every new reader out while it sleeps.
constexpr auto busy_step = std::chrono::milliseconds(1);

std::string key_column(int order) {
  return order > 0 ? "_k" + std::to_string(order) : "x''";
}

std::string create_data_sql(const table_structure& s, const std::string& name) {
  std::string sql =
      "CREATE TABLE " + name + "(_rec INTEGER PRIMARY KEY, _del INTEGER NOT NULL DEFAULT 0";
  for (const auto& f : s.fields)
    sql += ", " + sql_quote_name(f.name) + " " + column_type(f.type, sql_engine::sqlite);
  for (std::size_t i = 1; i <= s.orders.size(); ++i)
    sql += ", _k" + std::to_string(i) + " BLOB NOT NULL DEFAULT x''";
  return sql + ")";
}

std::string create_index_sql(std::size_t i) {
  std::string n = std::to_string(i);
  return "CREATE INDEX order_" + n + " ON data(_k" + n + ") WHERE _del=0";
}

std::string column_list(const table_structure& s) {
  std::string out;
  for (const auto& f : s.fields) out += (out.empty() ? "" : ", ") + sql_quote_name(f.name);
  for (std::size_t i = 1; i <= s.orders.size(); ++i) out += ", _k" + std::to_string(i);
  return out;
}

int map_result(int rc, bool writing) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
      return table_err::table_damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return table_err::file_locked;
    case SQLITE_READONLY:
      return table_err::read_only;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return table_err::access_denied;
    case SQLITE_NOMEM:
      return table_err::no_memory;
    case SQLITE_IOERR:
      if (rc == SQLITE_IOERR_SHORT_READ) return table_err::table_damaged;
      return writing ? table_err::write_error : table_err::read_error;
    default:
      return writing ? table_err::write_error : table_err::read_error;
  }
}

// Releases a cached statement for the next use however the step ended.
struct in_use {
  sqlite3_stmt* s;
  ~in_use() {
    if (s) sqlite3_reset(s);
  }
};

}  // namespace

sqlite_table_file::~sqlite_table_file() {
  close();
}

void sqlite_table_file::forget_statements() {
  for (auto* s : streams_) s->suspend();
  for (auto& [sql, s] : cache_) sqlite3_finalize(s);
  cache_.clear();
  nav_.clear();
}

void sqlite_table_file::close() {
  forget_statements();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  counter_.detach();
  locks_.close();
}

std::unique_ptr<row_stream> sqlite_table_file::stream(int order, bool after, std::string key,
                                                      long rec) {
  return std::make_unique<sqlite_row_stream>(*this, order, after, std::move(key), rec);
}

failure sqlite_table_file::fail(int rc, bool writing) const {
  int number = map_result(rc, writing);
  std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  std::string name = "'" + display_name() + "'";
  switch (number) {
    case table_err::table_damaged:
      return {number, "Tabela " + name + " jest uszkodzona (" + why + ")."};
    case table_err::file_locked:
      return {number, "Plik " + name + " jest używany przez innego użytkownika."};
    case table_err::read_only:
      return {number, "Plik " + name + " jest tylko do odczytu."};
    case table_err::access_denied:
      return {number, "Brak dostępu do pliku " + name + "."};
    case table_err::no_memory:
      return {number, "Za mało pamięci (" + why + ")."};
    case table_err::write_error:
      return {number, "Błąd zapisu pliku " + name + " (" + why + ")."};
    default:
      return {number, "Błąd odczytu pliku " + name + " (" + why + ")."};
  }
}

result<> sqlite_table_file::exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, true);
  return ok();
}

result<sqlite3_stmt*> sqlite_table_file::stmt(const std::string& sql) {
  if (!db_) return failure{table_err::no_table, "Tabela jest zamknięta."};
  if (auto it = cache_.find(sql); it != cache_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    // Our own statements only fail to prepare when the file is not what it should be.
    if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
    return fail(rc, false);
  }
  cache_.emplace(sql, s);
  return s;
}

int sqlite_table_file::on_busy(void* self, int count) {
  auto& f = *static_cast<sqlite_table_file*>(self);
  auto now = std::chrono::steady_clock::now();
  // SQLite counts the calls of one wait, but not every wait starts its count afresh: a wait
  // is also new when the last call was long ago.
  if (count == 0 || now - f.busy_last_ > 50 * busy_step) f.busy_since_ = now;
  f.busy_last_ = now;
  if (now - f.busy_since_ >= busy_wait) return 0;
  if (!f.writing_) f.locks_.join_line();
  std::this_thread::sleep_for(busy_step);
  return 1;
}

sqlite_table_file::write_scope::write_scope(sqlite_table_file& file) : f(file), was(file.writing_) {
  f.locks_.leave_line();
  // The readers in line go first; each stands in it only while its read waits and runs.
  // Should they keep it full past the patience, the write goes ahead as it did before there
  // was a line, rather than fail for their sake.
  auto until = std::chrono::steady_clock::now() + busy_wait;
  while (!f.locks_.line_empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(busy_step);
  f.writing_ = true;
}

sqlite_table_file::write_scope::~write_scope() {
  f.writing_ = was;
}

result<> sqlite_table_file::configure(bool memory) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, on_busy, this);
  // A table file comes from the shared folder: nothing in it may run code of its own.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (memory) return exec("PRAGMA synchronous=OFF");
  // A rollback journal works on shared folders, where a write-ahead log does not. EXTRA also
  // flushes the folder once the journal is gone, so a finished write survives a power cut.
  if (auto r = exec("PRAGMA secure_delete=ON; PRAGMA synchronous=EXTRA"); !r) return r;
  if (exclusive_)
    if (auto r = exec("PRAGMA locking_mode=EXCLUSIVE"); !r) return r;
  return exec("PRAGMA journal_mode=DELETE");
}

result<> sqlite_table_file::load_meta() {
  auto prepared = stmt("SELECT name, value FROM meta");
  if (!prepared) return prepared.error();
  sqlite3_stmt* s = *prepared;
  in_use u{s};
  std::string format, fields, orders;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string name(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    std::string text = store_to_cp1250({reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                        static_cast<std::size_t>(sqlite3_column_bytes(s, 1))});
    if (name == "format")
      format = text;
    else if (name == "fields")
      fields = text;
    else if (name == "orders")
      orders = text;
    else if (name == "database")
      database_ = text;
  }
  if (rc != SQLITE_DONE) return fail(rc, false);
  auto st = stored_structure(fields, orders);
  if (format != format_tag || !st) return failure{table_err::table_damaged, message_damaged()};
  take_structure(std::move(*st));
  select_list_ = "_rec";
  for (const auto& f : structure_.fields) select_list_ += ", " + sql_quote_name(f.name);
  std::size_t columns = structure_.fields.size() + structure_.orders.size();
  std::string params, sets;
  for (std::size_t i = 0; i < columns; ++i) params += ",?" + std::to_string(i + 2);
  insert_sql_ = "INSERT INTO data(_rec, " + column_list(structure_) + ") VALUES(?1" + params + ")";
  for (std::size_t i = 0; i < structure_.fields.size(); ++i)
    sets +=
        (i ? ", " : "") + sql_quote_name(structure_.fields[i].name) + "=?" + std::to_string(i + 1);
  for (std::size_t o = 0; o < structure_.orders.size(); ++o)
    sets +=
        ", _k" + std::to_string(o + 1) + "=?" + std::to_string(structure_.fields.size() + o + 1);
  update_sql_ = "UPDATE data SET " + sets + " WHERE _rec=?" + std::to_string(columns + 1);
  // Every column this layer reads must be there.
  for (int o = 0; o <= static_cast<int>(structure_.orders.size()); ++o)
    if (auto r = stmt(order_sql(o, nav::by_rec)); !r) return r.error();
  return ok();
}

result<std::shared_ptr<sqlite_table_file>> sqlite_table_file::open_file(const fs::path& file,
                                                                        bool exclusive) {
  std::shared_ptr<sqlite_table_file> t(new sqlite_table_file());
  t->path_ = file;
  t->exclusive_ = exclusive;
  fs::path lck = file;
  lck.replace_extension(".lck");
  int e = 0;
  if (!t->locks_.open(lck, e))
    return failure{table_err::access_denied,
                   "Brak dostępu do pliku '" + fs_name(lck) + "' (" + system_error_text(e) + ")."};
  if (exclusive && t->locks_.read_only())
    return failure{table_err::access_denied,
                   "Brak dostępu do pliku '" + lck.string() + "' (tylko do odczytu)."};
  if (!(exclusive ? t->locks_.hold_exclusive() : t->locks_.hold_shared()))
    return failure{table_err::access_denied, "Plik '" + fs_name(file) +
                                                 "' jest używany przez innego użytkownika" +
                                                 (exclusive ? "." : " na wyłączność.")};
  int rc =
      sqlite3_open_v2(file.c_str(), &t->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return t->fail(rc, false);
  {
    read_scope scope{*t};
    if (auto r = t->configure(false); !r) return r.error();
    if (auto r = t->load_meta(); !r) return r.error();
  }
  if (!exclusive) {
    // Mapped only when the mapping shows the file SQLite reads.
    t->counter_.attach(file);
    if (t->counter_.read() != t->counter_from_file()) t->counter_.detach();
  }
  return t;
}

result<std::shared_ptr<sqlite_table_file>> sqlite_table_file::in_memory_table(
    const table_structure& s) {
  std::shared_ptr<sqlite_table_file> t(new sqlite_table_file());
  int rc =
      sqlite3_open_v2(":memory:", &t->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return t->fail(rc, true);
  if (auto r = t->configure(true); !r) return r.error();
  std::string sql = "CREATE TABLE meta(name TEXT NOT NULL, value TEXT NOT NULL);" +
                    create_data_sql(s, "data") + ";";
  for (std::size_t i = 1; i <= s.orders.size(); ++i) sql += create_index_sql(i) + ";";
  sql += "INSERT INTO meta VALUES('format', '" + std::string(format_tag) + "')";
  if (auto r = t->exec(sql.c_str()); !r) return r.error();
  sqlite3_stmt* m = nullptr;
  sqlite3_prepare_v2(t->db_, "INSERT INTO meta VALUES(?1, ?2)", -1, &m, nullptr);
  for (const auto& [n, v] : {std::pair<const char*, std::string>{"fields", format_fields(s.fields)},
                             {"orders", format_orders(s.orders)}}) {
    std::string sv = cp1250_to_store(v);
    sqlite3_bind_text(m, 1, n, -1, SQLITE_STATIC);
    sqlite3_bind_text(m, 2, sv.c_str(), static_cast<int>(sv.size()), SQLITE_TRANSIENT);
    sqlite3_step(m);
    sqlite3_reset(m);
  }
  sqlite3_finalize(m);
  if (auto r = t->load_meta(); !r) return r.error();
  return t;
}

result<> sqlite_table_file::write_file(const fs::path& file, const table_structure& s,
                                       const std::string& database, const std::vector<record>& rows,
                                       const std::vector<bool>* deleted) {
  fs::path tmp = temp_name_beside(file);
  {
    sqlite_table_file t;
    t.path_ = tmp;
    auto build = [&]() -> result<> {
      int rc = sqlite3_open_v2(tmp.c_str(), &t.db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
      if (rc != SQLITE_OK) return t.fail(rc, true);
      // The meta table comes first, on the page after the file header, so that a damaged
      // header leaves the structure readable for a repair.
      std::string sql =
          "PRAGMA page_size=4096; BEGIN; CREATE TABLE meta(name TEXT NOT NULL, value TEXT NOT "
          "NULL);";
      if (auto r = t.configure(false); !r) return r;
      if (auto r = t.exec(sql.c_str()); !r) return r;
      sqlite3_stmt* m = nullptr;
      sqlite3_prepare_v2(t.db_, "INSERT INTO meta VALUES(?1, ?2)", -1, &m, nullptr);
      for (const auto& [n, v] : {std::pair<const char*, std::string>{"format", format_tag},
                                 {"fields", format_fields(s.fields)},
                                 {"orders", format_orders(s.orders)},
                                 {"database", database}}) {
        std::string sv = cp1250_to_store(v);
        sqlite3_bind_text(m, 1, n, -1, SQLITE_STATIC);
        sqlite3_bind_text(m, 2, sv.c_str(), static_cast<int>(sv.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(m);
        sqlite3_reset(m);
        if (rc != SQLITE_DONE) break;
      }
      sqlite3_finalize(m);
      if (rc != SQLITE_DONE) return t.fail(rc, true);
      sql = create_data_sql(s, "data") + ";";
      for (std::size_t i = 1; i <= s.orders.size(); ++i) sql += create_index_sql(i) + ";";
      if (auto r = t.exec(sql.c_str()); !r) return r;
      if (auto r = t.exec("COMMIT"); !r) return r;
      if (auto r = t.load_meta(); !r) return r;
      if (!rows.empty())
        if (auto r = t.append(rows); !r) return r.error();
      std::string marks;
      for (std::size_t i = 0; deleted && i < deleted->size() && i < rows.size(); ++i)
        if ((*deleted)[i]) marks += (marks.empty() ? "" : ",") + std::to_string(i + 1);
      if (!marks.empty())
        return t.exec(("UPDATE data SET _del=1 WHERE _rec IN (" + marks + ")").c_str());
      return ok();
    };
    if (auto r = build(); !r) {
      t.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      fs::remove(tmp.string() + "-journal", ec);
      failure f = std::move(r).error();
      f.message = "Nie mogę utworzyć pliku '" + fs_name(file) + "': " + f.message;
      return f;
    }
    t.close();
  }
  // A journal left by the file being replaced would be played back into the new one.
  std::error_code ec;
  fs::remove(file.string() + "-journal", ec);
  // The other workstations keep the access they had to the file being replaced.
  if (auto st = fs::status(file, ec); !ec && fs::exists(st))
    fs::permissions(tmp, st.permissions(), ec);
  if (auto moved = replace_file(tmp, file); !moved) {
    fs::remove(tmp, ec);
    return failure{table_err::cannot_create,
                   "Nie mogę utworzyć pliku '" + fs_name(file) + "': " + moved.error().message};
  }
  return ok();
}

std::string sqlite_table_file::order_sql(int order, nav how) const {
  std::string k = key_column(order);
  // Next and previous within one key are read apart from those beyond it (sqlite_row_stream
  // and read): both then walk the index instead of the equal keys.
  return nav_sql(how, "SELECT " + select_list_ + ", " + k + " FROM data WHERE _del=0", k, order > 0,
                 "?1", "?2", false);
}

void sqlite_table_file::decode(sqlite3_stmt* s, table_row& out, bool with_key) const {
  // Each column is taken as its value once; its text and length then cost no further look
  // up of the column (a scan decodes every record it gives). The connection has no mutex,
  // so the value needs no protection.
  out.rec = static_cast<long>(sqlite3_column_int64(s, 0));
  const auto& fields = structure_.fields;
  out.values.resize(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    sqlite3_value* c = sqlite3_column_value(s, static_cast<int>(i) + 1);
    const field_def& f = fields[i];
    scalar& v = out.values[i];
    switch (f.type) {
      case field_type::text:
      case field_type::memo: {
        auto p = reinterpret_cast<const char*>(sqlite3_value_text(c));
        auto n = static_cast<std::size_t>(sqlite3_value_bytes(c));
        text_from_store(f, p ? std::string_view(p, n) : std::string_view(), v);
        break;
      }
      case field_type::number:
        v = sqlite3_value_double(c);
        break;
      case field_type::logical:
        v = sqlite3_value_int(c) != 0;
        break;
      case field_type::date:
        v = date_from_store(sqlite3_value_text(c), sqlite3_value_bytes(c));
        break;
      case field_type::datetime:
        v = datetime_from_store(sqlite3_value_text(c), sqlite3_value_bytes(c));
        break;
    }
  }
  out.key.clear();
  if (with_key) {
    sqlite3_value* c = sqlite3_column_value(s, static_cast<int>(fields.size()) + 1);
    auto p = static_cast<const char*>(sqlite3_value_blob(c));
    if (p) out.key.assign(p, static_cast<std::size_t>(sqlite3_value_bytes(c)));
  }
}

void sqlite_table_file::bind_values(sqlite3_stmt* s, int first, const record& r) const {
  struct binder {
    sqlite3_stmt* s;
    int p;
    void text(const std::string& t) {
      sqlite3_bind_text(s, p, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    void number(double d) { sqlite3_bind_double(s, p, d); }
    void logical(bool b) { sqlite3_bind_int(s, p, b ? 1 : 0); }
    void none() { sqlite3_bind_null(s, p); }
  };
  const auto& fields = structure_.fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    binder b{s, first + static_cast<int>(i)};
    store_value(fields[i], r[i], b);
  }
  for (std::size_t o = 0; o < keys_.size(); ++o) {
    std::string k = keys_[o]->eval(r);
    sqlite3_bind_blob(s, first + static_cast<int>(fields.size() + o), k.data(),
                      static_cast<int>(k.size()), SQLITE_TRANSIENT);
  }
}

namespace {
// Kinds of move statements beyond nav: within one key, forwards and backwards.
// The last reads a record whatever its deleted mark, for writing it.
constexpr int next_within_key = 6, prev_within_key = 7, row_by_number = 8, move_kinds = 9;
}  // namespace

result<sqlite3_stmt*> sqlite_table_file::nav_stmt(int order, int kind) {
  if (nav_.empty())
    nav_.assign(structure_.orders.size() + 1, std::vector<sqlite3_stmt*>(move_kinds));
  sqlite3_stmt*& slot = nav_[static_cast<std::size_t>(order)][static_cast<std::size_t>(kind)];
  if (slot) return slot;
  std::string sql;
  if (kind < next_within_key) {
    sql = order_sql(order, static_cast<nav>(kind));
  } else if (kind == row_by_number) {
    sql = "SELECT " + select_list_ + ", " + key_column(order) + " FROM data WHERE _rec=?2";
  } else {
    std::string k = key_column(order);
    sql = "SELECT " + select_list_ + ", " + k + " FROM data WHERE _del=0 AND " + k +
          "=?1 AND _rec" +
          (kind == next_within_key ? ">?2 ORDER BY _rec" : "<?2 ORDER BY _rec DESC") + " LIMIT 1";
  }
  auto prepared = stmt(sql);
  if (prepared) slot = *prepared;
  return prepared;
}

std::uint64_t sqlite_table_file::version() const {
  if (!db_ || in_memory() || exclusive_) return 0;
  if (auto v = counter_.read()) return *v;
  return counter_from_file();
}

std::uint64_t sqlite_table_file::counter_from_file() const {
  sqlite3_file* f = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
      !f->pMethods)
    return unknown_version;
  unsigned char b[4] = {};
  if (f->pMethods->xRead(f, b, 4, 24) != SQLITE_OK) return unknown_version;
  return (std::uint64_t{b[0]} << 24) | (std::uint64_t{b[1]} << 16) | (std::uint64_t{b[2]} << 8) |
         b[3];
}

result<bool> sqlite_table_file::reread(long rec, int order, table_row& out) {
  read_scope scope{*this};
  std::uint64_t v = version();
  auto prepared = nav_stmt(order, row_by_number);
  if (!prepared) return prepared.error();
  sqlite3_stmt* s = *prepared;
  in_use u{s};
  sqlite3_bind_int64(s, 2, rec);
  return step_row(s, order > 0, v, out);
}

result<bool> sqlite_table_file::step_row(sqlite3_stmt* s, bool with_key, std::uint64_t version,
                                         table_row& out) {
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    decode(s, out, with_key);
    out.version = version;
    return true;
  }
  if (rc == SQLITE_DONE) return false;
  return fail(rc, false);
}

result<bool> sqlite_table_file::read(nav how, int order, const std::string& key, long rec,
                                     table_row& out) {
  read_scope scope{*this};
  std::uint64_t v = version();
  auto run = [&](int kind) -> result<bool> {
    auto prepared = nav_stmt(order, kind);
    if (!prepared) return prepared.error();
    sqlite3_stmt* s = *prepared;
    in_use u{s};
    sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, rec);
    return step_row(s, order > 0, v, out);
  };
  if (order > 0 && (how == nav::next || how == nav::prev)) {
    auto r = run(how == nav::next ? next_within_key : prev_within_key);
    if (!r || *r) return r;
  }
  return run(static_cast<int>(how));
}

result<long> sqlite_table_file::count(const std::string& sql) {
  read_scope scope{*this};
  auto prepared = stmt(sql);
  if (!prepared) return prepared.error();
  sqlite3_stmt* s = *prepared;
  in_use u{s};
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) return fail(rc, false);
  return static_cast<long>(sqlite3_column_int64(s, 0));
}

result<long> sqlite_table_file::record_count() {
  return count("SELECT coalesce(max(_rec), 0) FROM data");
}

result<long> sqlite_table_file::live_count() {
  return count("SELECT count(*) FROM data WHERE _del=0");
}

void sqlite_table_file::before_write() {
  for (auto* s : streams_) s->drop_ahead();
}

result<> sqlite_table_file::locks_usable() const {
  if (locks_.read_only())
    return failure{table_err::read_only, "Plik blokad tabeli '" + display_name() +
                                             "' jest tylko do odczytu: tabelę można tylko czytać."};
  if (!locks_.intact())
    return failure{table_err::file_locked, "Plik blokad tabeli '" + display_name() +
                                               "' został usunięty albo podmieniony: zamknij tabelę "
                                               "i otwórz ją ponownie."};
  return ok();
}

result<> sqlite_table_file::write_guard(long rec) {
  if (in_memory()) return ok();
  if (auto r = locks_usable(); !r) return r;
  if (locks_.owns_record(rec)) return ok();
  if (locks_.lock_record(rec)) return ok();
  return held_by_other(locks_.other_holder(rec) == lock_file::holder::table, rec);
}

result<> sqlite_table_file::begin_write() {
  auto prepared = stmt("BEGIN IMMEDIATE");
  if (!prepared) return prepared.error();
  in_use u{*prepared};
  int rc = sqlite3_step(*prepared);
  if (rc != SQLITE_DONE) return fail(rc, true);
  return ok();
}

result<> sqlite_table_file::end_write(result<> so_far) {
  if (so_far) {
    auto prepared = stmt("COMMIT");
    if (prepared) {
      in_use u{*prepared};
      int rc = sqlite3_step(*prepared);
      if (rc == SQLITE_DONE) return ok();
      so_far = fail(rc, true);
    } else {
      so_far = prepared.error();
    }
  }
  if (auto prepared = stmt("ROLLBACK")) {
    in_use u{*prepared};
    sqlite3_step(*prepared);
  }
  return so_far;
}

result<long> sqlite_table_file::append(const std::vector<record>& rows) {
  write_scope scope{*this};
  before_write();
  auto prepared = stmt(insert_sql_);
  if (!prepared) return prepared.error();
  sqlite3_stmt* ins = *prepared;
  if (auto r = begin_write(); !r) return r.error();
  auto last = record_count();
  if (!last) return end_write(last.error()).error();
  long first = *last + 1;
  // The new records stay locked until they are on disk: another user's table lock either
  // came first, and the append fails, or is refused until then. (A file written whole under
  // a temporary name has no lock file; nobody else sees it.)
  auto count = static_cast<long>(rows.size());
  if (locks_.is_open())
    if (auto r = locks_usable(); !r) return end_write(r).error();
  if (locks_.is_open() && !locks_.lock_new(first, count))
    return end_write(held_by_other(true, 0)).error();
  struct release {
    sqlite_table_file& f;
    long first, count;
    ~release() {
      if (f.locks_.is_open()) f.locks_.unlock_new(first, count);
    }
  } rel{*this, first, count};
  record blank;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    in_use u{ins};
    const record* r = &rows[i];
    if (r->empty()) {
      if (blank.empty()) blank = blank_record(structure_);
      r = &blank;
    }
    sqlite3_bind_int64(ins, 1, first + static_cast<long>(i));
    bind_values(ins, 2, *r);
    if (int rc = sqlite3_step(ins); rc != SQLITE_DONE) return end_write(fail(rc, true)).error();
  }
  if (auto r = end_write(ok()); !r) return r.error();
  return first;
}

result<> sqlite_table_file::update(long rec, const std::vector<std::pair<int, scalar>>& changes,
                                   int order, table_row& out) {
  bool had_lock = in_memory() || locks_.owns_record(rec);
  if (auto r = write_guard(rec); !r) return r;
  write_scope scope{*this};
  struct release {
    sqlite_table_file& f;
    long rec;
    bool keep;
    ~release() {
      if (!keep) f.locks_.unlock_record(rec);
    }
  } rel{*this, rec, had_lock};
  before_write();
  auto upd = stmt(update_sql_);
  if (!upd) return upd.error();
  auto get = nav_stmt(order, row_by_number);
  if (!get) return get.error();
  if (auto r = begin_write(); !r) return r;
  {
    in_use u{*get};
    sqlite3_bind_int64(*get, 2, rec);
    int rc = sqlite3_step(*get);
    if (rc == SQLITE_DONE)
      return end_write(failure{
          table_err::record_out_of_range,
          "Rekord " + std::to_string(rec) + " nie istnieje w tabeli '" + display_name() + "'."});
    if (rc != SQLITE_ROW) return end_write(fail(rc, false));
    decode(*get, out, order > 0);
  }
  for (const auto& [i, v] : changes) out.values[static_cast<std::size_t>(i)] = v;
  {
    in_use u{*upd};
    bind_values(*upd, 1, out.values);
    sqlite3_bind_int64(
        *upd, static_cast<int>(structure_.fields.size() + structure_.orders.size() + 1), rec);
    if (int rc = sqlite3_step(*upd); rc != SQLITE_DONE) return end_write(fail(rc, true));
  }
  if (auto r = end_write(ok()); !r) return r;
  as_written(out, rec, order);
  return ok();
}

result<> sqlite_table_file::mark_deleted(long rec) {
  bool had_lock = in_memory() || locks_.owns_record(rec);
  if (auto r = write_guard(rec); !r) return r;
  write_scope scope{*this};
  before_write();
  auto prepared = stmt("UPDATE data SET _del=1 WHERE _rec=?1");
  result<> done = ok();
  if (!prepared) {
    done = prepared.error();
  } else {
    in_use u{*prepared};
    sqlite3_bind_int64(*prepared, 1, rec);
    if (int rc = sqlite3_step(*prepared); rc != SQLITE_DONE) done = fail(rc, true);
  }
  if (!had_lock) locks_.unlock_record(rec);
  return done;
}

result<> sqlite_table_file::pack() {
  write_scope scope{*this};
  before_write();
  std::string cols = column_list(structure_);
  std::string sql = "BEGIN IMMEDIATE;" + create_data_sql(structure_, "data_new") +
                    ";INSERT INTO data_new(_del, " + cols + ") SELECT 0, " + cols +
                    " FROM data WHERE _del=0 ORDER BY _rec;DROP TABLE data;"
                    "ALTER TABLE data_new RENAME TO data;";
  for (std::size_t i = 1; i <= structure_.orders.size(); ++i) sql += create_index_sql(i) + ";";
  sql += "COMMIT";
  // Statements prepared against the old table go first.
  forget_statements();
  if (auto r = exec(sql.c_str()); !r) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return r;
  }
  return in_memory() ? ok() : exec("VACUUM");
}

result<> sqlite_table_file::zap() {
  write_scope scope{*this};
  before_write();
  if (auto r = exec("DELETE FROM data"); !r) return r;
  return in_memory() ? ok() : exec("VACUUM");
}

// ---- row_stream ----------------------------------------------------------------------------

namespace {
// The largest batch a scan reads ahead; it starts at one row after every interruption, so a
// body that writes each record does not read rows it will read again.
constexpr std::size_t most_ahead = 256;
}  // namespace

sqlite_row_stream::sqlite_row_stream(sqlite_table_file& f, int order, bool after, std::string key,
                                     long rec)
    : f_(f), order_(order), after_(after), key_(std::move(key)), rec_(rec) {
  f_.streams_.push_back(this);
}

sqlite_row_stream::~sqlite_row_stream() {
  suspend();
  std::erase(f_.streams_, this);
}

void sqlite_row_stream::drop_ahead() {
  given_ = read_ = 0;
  done_ = key_done_ = false;
  batch_ = 1;
}

void sqlite_row_stream::suspend() {
  for (auto*& s : s_) {
    if (s) sqlite3_finalize(s);
    s = nullptr;
  }
  drop_ahead();
}

void sqlite_row_stream::restart_after(std::string key, long rec) {
  drop_ahead();
  after_ = true;
  key_ = std::move(key);
  rec_ = rec;
}

bool sqlite_row_stream::unchanged() const {
  return version_ != unknown_version && f_.version() == version_;
}

result<bool> sqlite_row_stream::read_rows(part which) {
  sqlite3_stmt*& s = s_[static_cast<std::size_t>(which)];
  if (!s) {
    // The part after a position is a plain range of the order's index, so that no row is
    // compared with the position: the rest of its key first, then the keys beyond it.
    std::string k = key_column(order_);
    std::string sql = "SELECT " + f_.select_list() + ", " + k + " FROM data WHERE _del=0";
    std::string by = order_ > 0 ? " ORDER BY " + k + ", _rec" : " ORDER BY _rec";
    if (which == part::rest_of_key)
      sql += " AND " + k + "=?1 AND _rec>?2 ORDER BY _rec";
    else if (which == part::beyond)
      sql += (order_ > 0 ? " AND " + k + ">?1" : std::string(" AND _rec>?2")) + by;
    else
      sql += by;
    int rc = sqlite3_prepare_v3(f_.db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
      suspend();
      return f_.fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc, false);
    }
  }
  // Reset before returning, whatever happens: that ends the read and lets others write.
  in_use u{s};
  if (which != part::from_top) {
    sqlite3_bind_blob(s, 1, key_.data(), static_cast<int>(key_.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, rec_);
  }
  // A full batch looks at the key of the row after it and takes the rest of its last key
  // (while the batch may still grow), so that the next batch mostly starts at a new key and
  // needs no read of the rest of one.
  int key_col = static_cast<int>(f_.structure_.fields.size()) + 1;
  int rc;
  for (;;) {
    if (read_ >= batch_ && order_ == 0) return true;
    if ((rc = sqlite3_step(s)) != SQLITE_ROW) break;
    if (read_ >= batch_) {
      auto p = static_cast<const char*>(sqlite3_column_blob(s, key_col));
      auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, key_col));
      key_done_ = std::string_view(p ? p : "", n) != ahead_[read_ - 1].key;
      if (key_done_ || read_ >= most_ahead) return true;
    }
    if (ahead_.size() <= read_) ahead_.emplace_back();
    table_row& r = ahead_[read_++];
    f_.decode(s, r, order_ > 0);
    r.version = version_;
  }
  if (rc != SQLITE_DONE) {
    read_ = 0;
    return f_.fail(rc, false);
  }
  return false;
}

result<> sqlite_row_stream::read_ahead() {
  sqlite_table_file::read_scope scope{f_};
  given_ = read_ = 0;
  // The last batch's look at the row after it holds only while nobody has written since: a
  // record added meanwhile under the last key given is read with the rest of that key.
  bool at_new_key = key_done_ && unchanged();
  key_done_ = false;
  // The two parts after a position are two reads: a write between them moves the counter
  // on, so their rows are dropped as any others read before a write.
  version_ = f_.version();
  result<bool> more = false;
  if (!after_) {
    more = read_rows(part::from_top);
  } else {
    if (order_ > 0 && !at_new_key) more = read_rows(part::rest_of_key);
    if (more && !*more) more = read_rows(part::beyond);
  }
  if (!more) return more.error();
  done_ = !*more;
  batch_ = std::min(batch_ * 2, most_ahead);
  return ok();
}

result<table_row*> sqlite_row_stream::next() {
  if (f_.closed()) return nullptr;
  // Rows read ahead of an earlier call are given only while nobody has written since.
  if (given_ < read_ && !unchanged()) drop_ahead();
  if (given_ == read_) {
    // The end holds as the rows do: a record another user added at the end since is read.
    if (done_ && unchanged()) return nullptr;
    if (auto r = read_ahead(); !r) return r.error();
    if (read_ == 0) return nullptr;
  }
  table_row* out = &ahead_[given_++];
  after_ = true;
  key_.assign(out->key);
  rec_ = out->rec;
  return out;
}

}  // namespace hlv
