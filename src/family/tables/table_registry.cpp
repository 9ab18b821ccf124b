/*
 * Keeps the run's open tables in a map ordered by work area, and finds, creates and registers the
 * table and catalog files or server tables behind them. The current area is a plain number that
 * may point at an empty area. open() leaves the choice between server and file to open_checked(),
 * then reports what failed and tries again if the error handler asks for it. The handler may close
 * tables in the middle of an operation, so an operation takes a `busy` hold before it raises an
 * error; retire() empties an area at once but keeps the table object until the last hold ends.
 * Catalogs are SQLite files opened for one task at a time: the registry remembers their paths, not
 * connections.
 */
#include "family/tables/table_registry.h"

#include <sqlite3.h>

#include <algorithm>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/core/runtime.h"
#include "family/files/files.h"
#include "family/tables/detail/catalog.h"
#include "family/tables/detail/disk_looks.h"
#include "family/tables/detail/pg_table.h"
#include "family/tables/detail/table_lock.h"
#include "family/tables/table_codec.h"
#include "family/tables/table_errors.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

bool ends_with_ci(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() &&
         upper_1250(s.substr(s.size() - tail.size())) == upper_1250(tail);
}

// name + extension resolved in the current folder; the existing file in any letter case.
fs::path file_for(const runtime& rt, std::string_view name, std::string_view ext) {
  std::string n(trim(name));
  // The extension is added unless the name has it already, in any letter case: "kody" becomes
  // "kody.dbf", "KODY.DBF" stays as it is, and "kody.txt" becomes "kody.txt.dbf".
  if (!ends_with_ci(n, ext)) n += ext;
  fs::path p = rt.resolve(n);
  if (auto found = find_existing(p)) return *found;
  return p;
}

// Brings different spellings of one path (through "..", or a symbolic link) to one text, so that
// paths can be compared as strings. The weak form also accepts a file that does not exist yet; if
// it fails, the path is used as given.
std::string key_of(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return (ec ? p : c).string();
}

// create_catalog_file() writes this text into a new catalog and open_catalog() demands exactly the
// same, so changing it makes the existing catalogs count as damaged.
constexpr const char* database_format = "hlv-database 1";

}  // namespace

// Accepts 1 to 254 ASCII letters, digits and underscores with no digit in front: "kody_2" passes,
// "2kody" and an alias with a Polish letter do not. The test for empty comes first because a[0] is
// read later.
bool valid_alias(std::string_view a) {
  if (a.empty() || a.size() > 254) return false;
  auto ok = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  if (a[0] >= '0' && a[0] <= '9') return false;
  return std::all_of(a.begin(), a.end(), ok);
}

table_registry& runtime::tables() {
  // Made at the first call, so a run that uses no tables has no registry.
  if (!tables_) tables_ = {new table_registry(*this), [](table_registry* t) { delete t; }};
  return *tables_;
}

table_registry::table_registry(runtime& rt) : rt_(rt) {}

table_registry::~table_registry() {
  for (auto& [n, t] : areas_) t->close();
}

// Holds nest. If open() reports an error and the handler calls create_table(), the count goes to 2
// and back to 1, and the retired tables stay alive; they are destroyed when open() itself returns
// and the count reaches 0.
table_registry::busy::~busy() {
  if (--r_.busy_ == 0) r_.retired_.clear();
}

table* table_registry::current() {
  return in_area(current_);
}

table* table_registry::in_area(int area) {
  auto it = areas_.find(area);
  return it == areas_.end() ? nullptr : it->second.get();
}

// Both sides are put in upper case, so letter case does not tell aliases apart. Areas start at 1,
// which leaves 0 free to mean "not open".
int table_registry::area_of(std::string_view alias) const {
  std::string a = upper_1250(trim(alias));
  for (const auto& [n, t] : areas_)
    if (upper_1250(t->alias()) == a) return n;
  return 0;
}

table* table_registry::find(std::string_view alias) {
  return in_area(area_of(alias));
}

// The map runs in area order, so the first number that does not match is the first gap: areas 1, 2
// and 4 give 3, and no open tables give 1. With all areas taken the result is 32768, which
// select() and open_checked() refuse as out of range.
int table_registry::lowest_free() const {
  int n = 1;
  for (const auto& [area, t] : areas_) {
    if (area != n) break;
    ++n;
  }
  return n;
}

bool table_registry::select(int area) {
  // Area 0 stands for the lowest free one. A number out of range leaves the current area
  // unchanged.
  if (area == 0) area = lowest_free();
  if (area < 1 || area > max_area) return false;
  current_ = area;
  return true;
}

bool table_registry::select(std::string_view alias) {
  int a = area_of(alias);
  if (a == 0) {
    // The handler's answer is not used here: the current area stays and the caller gets false,
    // even if the handler asks for a retry.
    busy hold(*this);
    raise({table_err::alias_missing, "Alias '" + std::string(alias) + "' nie istnieje."}, "select",
          "SELECT " + std::string(alias));
    return false;
  }
  current_ = a;
  return true;
}

void table_registry::retire(int area) {
  auto it = areas_.find(area);
  if (it == areas_.end()) return;
  // The table leaves the map before it is closed, so a lookup made while close() runs does not
  // find it. The current area does not move; if it was the one emptied, current() gives nothing
  // from now on.
  std::unique_ptr<table> t = std::move(it->second);
  areas_.erase(it);
  t->close();
  // A table whose operation is still running (it called the error handler, which closed it)
  // lives on until that operation has returned.
  if (busy_ > 0) retired_.push_back(std::move(t));
}

void table_registry::close(int area) {
  retire(area);
}

bool table_registry::close(std::string_view alias) {
  int a = area_of(alias);
  if (a == 0) return false;
  retire(a);
  return true;
}

// Each round takes the first entry anew, because retire() erases the one it is given and would
// invalidate an iterator kept across the call.
void table_registry::close_all() {
  while (!areas_.empty()) retire(areas_.begin()->first);
  databases_.clear();
  current_db_.clear();
  current_ = 1;
}

// Databases are stored under their trimmed upper-case names while current_db_ keeps the spelling
// it was opened with, hence the conversion. The path is empty when no database is current.
fs::path table_registry::current_database_file() const {
  auto it = databases_.find(upper_1250(trim(current_db_)));
  return it == databases_.end() ? fs::path{} : it->second;
}

void table_registry::close_current_database() {
  fs::path file = current_database_file();
  if (file.empty()) {
    close_all();
    return;
  }
  std::string name = upper_1250(trim(current_db_));
  // The area numbers are collected first, because retire() erases from the map that this loop
  // walks. Cursors belong to no database and stay open.
  std::vector<int> members;
  for (const auto& [n, t] : areas_)
    if (!t->is_cursor() && upper_1250(trim(t->database())) == name) members.push_back(n);
  for (int n : members) retire(n);
  databases_.erase(name);
  current_db_.clear();
}

void table_registry::close_databases() {
  close_all();
}

// Lets a second view share the file object of a table already open here instead of opening the
// file again. Cursors are passed over, and paths are compared in the form key_of() gives.
std::shared_ptr<table_file> table_registry::shared_file(const fs::path& path) const {
  if (path.empty()) return nullptr;
  std::string k = key_of(path);
  for (const auto& [n, t] : areas_)
    if (!t->is_cursor() && t->is_open() && key_of(t->file()) == k) return t->file_;
  return nullptr;
}

fs::path table_registry::table_path(std::string_view name) const {
  return file_for(rt_, name, ".dbf");
}
fs::path table_registry::database_path(std::string_view name) const {
  return file_for(rt_, name, ".dbc");
}
bool table_registry::table_exists(std::string_view name) const {
  return !trim(name).empty() && is_file(table_path(name));
}
bool table_registry::database_exists(std::string_view name) const {
  return !trim(name).empty() && (is_file(database_path(name)) || has_table_server(rt_, name));
}

// A database without a server falls back to the test for a file. With a server, the answer is also
// false when its settings cannot be read or the query fails, so false does not prove that the
// table is absent.
bool table_registry::table_exists(std::string_view name, std::string_view database) {
  if (trim(database).empty() || !has_table_server(rt_, database)) return table_exists(name);
  auto srv = read_table_server(rt_, database);
  if (!srv) return false;
  auto has = pg_has_table(*srv, server_database_name(database), fs_name(table_path(name).stem()));
  return has && *has;
}

error_reaction table_registry::raise(const failure& err, std::string routine,
                                     std::string line_text) {
  return rt_.raise({err.number, err.message, std::move(line_text), std::move(routine), 0});
}

result<table*> table_registry::open_checked(std::string_view name, const open_request& req) {
  if (trim(name).empty()) return failure{table_err::invalid_name, "Nie podano nazwy tabeli."};
  fs::path file = table_path(name);
  // The databases on a server that may hold the table: the one named, or those whose server
  // settings lie in the table's folder. Their tables come before files of the same names,
  // which may still be there from before the database moved to its server.
  std::vector<std::string> servers;
  if (!trim(req.database).empty()) {
    if (has_table_server(rt_, req.database)) servers.emplace_back(trim(req.database));
  } else {
    servers = server_databases_in(file.parent_path());
  }
  if (servers.empty() && !is_file(file))
    return failure{table_err::file_missing, "Plik '" + fs_name(file) + "' nie istnieje."};
  std::string alias = req.alias.empty() ? fs_name(file.stem()) : req.alias;
  if (!valid_alias(alias))
    return failure{table_err::invalid_name, "Błędny alias: '" + alias + "'."};
  // With areas 1 and 2 taken and 2 current, a request for 0 gives 3, for -1 gives 2 and for 7
  // gives 7.
  int area = req.area == 0 ? lowest_free() : req.area < 0 ? current_ : req.area;
  if (area < 1 || area > max_area)
    return failure{table_err::invalid_name,
                   "Błędny numer obszaru roboczego: " + std::to_string(area) + "."};
  // An alias held by the very area being filled is no conflict, as that table is about to give
  // way. Up to this point a failure leaves the area's old table open; after the next step the area
  // stays empty if opening fails.
  int holder = area_of(alias);
  if (holder != 0 && holder != area)
    return failure{table_err::alias_in_use, "Alias '" + alias + "' jest już w użyciu."};
  // Whatever the area holds gives way to the new table.
  retire(area);
  // Looked up only after the area was emptied, so that reopening a table in its own area does not
  // count as "already open". A view found in another area needs `again`; it then shares that file
  // object, and the mode asked for plays no part.
  std::shared_ptr<table_file> f = shared_file(file);
  if (f && !req.again)
    return failure{table_err::file_in_use, "Plik '" + fs_name(file) + "' jest już otwarty."};
  bool exclusive = req.mode == open_mode::exclusive;
  failure missing;  // on the last server asked
  // The servers are asked in turn, and only "table not there" leads on to the next. Any other
  // failure ends the search, so that an old file of the same name is not opened in place of a
  // table whose server cannot be reached.
  for (const auto& db : servers) {
    if (f) break;
    auto srv = read_table_server(rt_, db);
    if (!srv) return std::move(srv).error();
    auto opened = pg_table_file::open_table(*srv, server_database_name(db), fs_name(file.stem()),
                                            file, exclusive);
    if (opened)
      f = std::move(*opened);
    else if (opened.error().number != table_err::file_missing)
      return std::move(opened).error();
    else
      missing = std::move(opened).error();
  }
  if (!f && !servers.empty() && !is_file(file)) return missing;
  if (!f) {
    auto opened = table_file::open(file, exclusive);
    if (!opened) return std::move(opened).error();
    f = std::move(*opened);
  }
  auto t = std::make_unique<table>(*this, area, alias, std::move(f));
  // The plain pointer is taken before the move, which leaves `t` empty. The registry owns the
  // table; callers only borrow it.
  table* out = t.get();
  areas_[area] = std::move(t);
  return out;
}

table* table_registry::open(std::string_view name, const open_request& req) {
  busy hold(*this);
  // At most eleven attempts, each further one only when the handler answers "retry". Every attempt
  // runs all the checks again, so whatever the handler has put right or closed meanwhile counts.
  for (int tries = 0; tries <= 10; ++tries) {
    auto opened = open_checked(name, req);
    if (opened) return *opened;
    // The handler gets the command as the family would write it, for example "USE kody EXCLUSIVE
    // AGAIN ALIAS k2".
    std::string line =
        "USE " + std::string(name) + (req.mode == open_mode::exclusive ? " EXCLUSIVE" : " SHARED") +
        (req.again ? " AGAIN" : "") + (req.alias.empty() ? "" : " ALIAS " + req.alias);
    if (raise(opened.error(), "open", line) != error_reaction::retry) return nullptr;
  }
  return nullptr;
}

table* table_registry::create_cursor(std::string_view alias, const table_structure& s) {
  busy hold(*this);
  failure err;
  if (!valid_alias(alias)) {
    err = {table_err::invalid_name, "Błędny alias: '" + std::string(alias) + "'."};
  } else if (auto checked = check_structure(s); !checked) {
    err = {table_err::syntax,
           "Błędna struktura kursora " + std::string(alias) + ": " + checked.error().message};
  } else {
    // Reached only when alias and structure are valid, so a bad request leaves the older table
    // open. Closing before lowest_free() lets the new cursor take over the freed area if it is the
    // lowest.
    close(alias);
    auto f = table_file::memory(s);
    if (!f) err = std::move(f).error();
    if (f) {
      int area = lowest_free();
      auto t = std::make_unique<table>(*this, area, std::string(alias), std::move(*f));
      table* out = t.get();
      areas_[area] = std::move(t);
      current_ = area;
      return out;
    }
  }
  raise(err, "create_cursor", "CREATE CURSOR " + std::string(alias));
  return nullptr;
}

// ---- databases ---------------------------------------------------------------------------

namespace {

// Closes the connection when the scope ends. SQLite may hand out a handle even when opening fails,
// so the test is on the pointer and not on whether the open succeeded.
struct db_handle {
  sqlite3* db = nullptr;
  ~db_handle() {
    if (db) sqlite3_close_v2(db);
  }
};

bool open_catalog(const fs::path& file, bool write, db_handle& h) {
  int flags = (write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &h.db, flags, nullptr) != SQLITE_OK) return false;
  // A catalog locked by another program is waited for up to 5 seconds before a statement gives up.
  sqlite3_busy_timeout(h.db, 5000);
  // The catalog is used as plain tables: triggers and views that a file brings along are switched
  // off, and SQL that could corrupt the file deliberately is refused.
  sqlite3_db_config(h.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(h.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(h.db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_exec(h.db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  // SQLite does not read the file's content when opening it, so a file of another kind is noticed
  // only at this first query. A missing `meta` table, a missing row and a different format text
  // all give false.
  bool ok =
      sqlite3_prepare_v2(h.db, "SELECT value FROM meta WHERE name='format'", -1, &s, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW &&
      std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == database_format;
  sqlite3_finalize(s);
  return ok;
}

}  // namespace

namespace {

// A database on its server reached, its catalog made when missing.
result<> reach_server_database(runtime& rt, std::string_view name) {
  auto srv = read_table_server(rt, name);
  if (!srv) return std::move(srv).error();
  pg_connection db;
  if (auto r = db.connect(*srv); !r) return r;
  return pg_prepare_catalog(db);
}

}  // namespace

bool table_registry::open_database(std::string_view name) {
  busy hold(*this);
  fs::path file = database_path(name);
  failure err;
  if (has_table_server(rt_, name)) {
    auto reached = reach_server_database(rt_, name);
    if (!reached) {
      err = std::move(reached).error();
    } else {
      // Server settings come before a catalog file of the same name, and the settings file then
      // stands as the database's file. The name is recorded only after the server was reached, so
      // a failed open leaves the previous database current.
      databases_[upper_1250(trim(name))] = table_server_file(rt_, name);
      current_db_ = std::string(trim(name));
      return true;
    }
  } else if (!is_file(file)) {
    err = {table_err::file_missing, "Plik '" + fs_name(file) + "' nie istnieje."};
  } else {
    db_handle h;
    // The catalog is opened here just to test it; the handle closes at the end of this block and
    // only the path is kept.
    if (open_catalog(file, false, h)) {
      databases_[upper_1250(trim(name))] = file;
      current_db_ = std::string(trim(name));
      return true;
    }
    err = {table_err::database_damaged,
           "Plik bazy danych '" + fs_name(file) + "' jest uszkodzony."};
  }
  raise(err, "open_database", "OPEN DATABASE " + std::string(name));
  return false;
}

bool table_registry::database_open(std::string_view name) const {
  return databases_.count(upper_1250(trim(name))) > 0;
}

bool create_database(runtime& rt, std::string_view name) {
  table_registry& reg = rt.tables();
  table_registry::busy hold(reg);
  fs::path file = reg.database_path(name);
  // A catalog file that exists already counts as success and is left untouched, without a look at
  // its content.
  result<> made = has_table_server(rt, name) ? reach_server_database(rt, name)
                  : is_file(file)            ? ok()
                                             : create_catalog_file(file);
  if (made) return true;
  reg.raise(made.error(), "create_database", "CREATE DATABASE " + std::string(name));
  return false;
}

result<> create_catalog_file(const fs::path& file) {
  if (!is_folder(file.parent_path()))
    return failure{table_err::invalid_path,
                   "Błędna ścieżka lub nazwa pliku: '" + fs_name(file) + "'."};
  // The catalog is built under a temporary name in the same folder, so a failure half way leaves
  // no incomplete file under the real name.
  fs::path tmp = temp_name_beside(file);
  bool made = false;
  {
    // The inner block closes the connection before the file is renamed.
    db_handle h;
    std::string sql =
        "PRAGMA synchronous=EXTRA; BEGIN;"
        "CREATE TABLE meta(name TEXT NOT NULL, value TEXT NOT NULL);"
        "INSERT INTO meta VALUES('format', '" +
        std::string(database_format) +
        "');"
        "CREATE TABLE members(name TEXT NOT NULL, file TEXT NOT NULL,"
        " fields TEXT NOT NULL, orders TEXT NOT NULL); COMMIT";
    made = sqlite3_open_v2(tmp.c_str(), &h.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr) == SQLITE_OK &&
           sqlite3_exec(h.db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Renamed into place only when the file was made.
  result<> moved = made ? replace_file(tmp, file) : result<>();
  if (made && moved) return ok();
  std::error_code ec;
  fs::remove(tmp, ec);
  if (!made)
    return failure{table_err::cannot_create, "Nie mogę utworzyć pliku '" + fs_name(file) + "'."};
  return failure{table_err::cannot_create,
                 "Nie mogę utworzyć pliku '" + fs_name(file) + "': " + moved.error().message};
}

result<> register_member(const fs::path& catalog, const fs::path& table_file,
                         const table_structure& s) {
  db_handle h;
  if (!open_catalog(catalog, true, h))
    return failure{table_err::database_damaged,
                   "Plik bazy danych '" + fs_name(catalog) + "' jest uszkodzony."};
  std::error_code ec;
  // The path is stored relative to the catalog's folder, so both can be moved together: for
  // /d/KPT.dbc and /d/dane/kody.dbf it is "dane/kody.dbf". When no relative path can be formed,
  // the path is stored as given. catalog_members() joins them again.
  fs::path rel = fs::relative(table_file, catalog.parent_path(), ec);
  std::string file = cp1250_to_store(fs_name(ec || rel.empty() ? table_file : rel));
  std::string name = cp1250_to_store(fs_name(table_file.stem()));
  std::string fields = cp1250_to_store(format_fields(s.fields));
  std::string orders = cp1250_to_store(format_orders(s.orders));
  // Takes the write lock at the start, so the delete and the insert below reach other programs as
  // one change.
  sqlite3_exec(h.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* ins = nullptr;
  // An earlier entry for the same file is removed first, so registering a table again replaces its
  // entry instead of doubling it.
  sqlite3_prepare_v2(h.db, "DELETE FROM members WHERE file=?1", -1, &del, nullptr);
  sqlite3_prepare_v2(h.db, "INSERT INTO members VALUES(?1, ?2, ?3, ?4)", -1, &ins, nullptr);
  bool ok = del && ins;
  if (ok) {
    // SQLITE_STATIC means that SQLite keeps no copy of the text: `file`, `name`, `fields` and
    // `orders` must stay unchanged until the statements have run.
    sqlite3_bind_text(del, 1, file.c_str(), -1, SQLITE_STATIC);
    ok = sqlite3_step(del) == SQLITE_DONE;
    sqlite3_bind_text(ins, 1, name.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(ins, 2, file.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(ins, 3, fields.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(ins, 4, orders.c_str(), -1, SQLITE_STATIC);
    ok = ok && sqlite3_step(ins) == SQLITE_DONE;
  }
  sqlite3_finalize(del);
  sqlite3_finalize(ins);
  ok = ok && sqlite3_exec(h.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Qualified because the local flag `ok` hides the function of that name.
  if (ok) return hlv::ok();
  sqlite3_exec(h.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return failure{table_err::write_error, "Błąd zapisu pliku '" + fs_name(catalog) + "'."};
}

// Lists the tables in the order they were registered; one registered again moves to the end, since
// its row is deleted and inserted anew.
result<std::vector<catalog_member>> catalog_members(const fs::path& catalog) {
  std::vector<catalog_member> out;
  db_handle h;
  sqlite3_stmt* st = nullptr;
  bool ok = open_catalog(catalog, false, h) &&
            sqlite3_prepare_v2(h.db, "SELECT name, file FROM members ORDER BY rowid", -1, &st,
                               nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(st, col);
      return store_to_cp1250(t ? reinterpret_cast<const char*>(t) : "");
    };
    fs::path file = text(1);
    out.push_back({text(0), file.is_absolute() ? file : catalog.parent_path() / file});
  }
  sqlite3_finalize(st);
  // The loop also ends on a read error, so the last code must be SQLITE_DONE; otherwise the list
  // may be cut short and is given up as a failure.
  if (ok && rc == SQLITE_DONE) return out;
  return failure{table_err::database_damaged,
                 "Plik bazy danych '" + fs_name(catalog) + "' jest uszkodzony."};
}

result<> write_table_files(const fs::path& file, const fs::path& catalog, const table_structure& s,
                           const std::string& database, const std::vector<record>& rows,
                           const std::vector<bool>* deleted) {
  // The lock file lies beside the table: "dane/kody.dbf" is guarded by "dane/kody.lck". It must be
  // held exclusively before the table file is replaced, as other programs using the table hold
  // locks there.
  fs::path lck = file;
  lck.replace_extension(".lck");
  lock_file locks;
  int e = 0;
  if (!locks.open(lck, e))
    return failure{table_err::access_denied,
                   "Brak dostępu do pliku '" + fs_name(lck) + "' (" + system_error_text(e) + ")."};
  if (!locks.hold_exclusive())
    return failure{table_err::access_denied,
                   "Plik '" + fs_name(file) + "' jest używany przez innego użytkownika."};
  if (auto r = table_file::write_new(file, s, database, rows, deleted); !r) return r;
  locks.write_note(std::string("hlv-table 1\n") + format_fields(s.fields) + "\n" +
                   format_orders(s.orders));
  // An empty path means a table outside any database. Registration comes last, so the catalog does
  // not list a table that could not be written; if registration itself fails, the new table file
  // stays.
  if (catalog.empty()) return ok();
  return register_member(catalog, file, s);
}

bool create_table(runtime& rt, std::string_view name, const table_structure& s,
                  std::string_view database) {
  table_registry& reg = rt.tables();
  table_registry::busy hold(reg);
  fs::path file = reg.table_path(name);
  // Gives false whatever the handler answers, so each check can end with `return report(...)` and
  // nothing is retried.
  auto report = [&](const failure& err) {
    reg.raise(err, "create_table", "CREATE TABLE " + std::string(name));
    return false;
  };
  if (trim(name).empty())
    return report(failure{table_err::invalid_name, "Nie podano nazwy tabeli."});
  if (auto checked = check_structure(s); !checked)
    return report(failure{table_err::syntax, "Błędna struktura tabeli " + std::string(name) + ": " +
                                                 checked.error().message});
  if (!is_folder(file.parent_path()))
    return report(failure{table_err::invalid_path,
                          "Błędna ścieżka lub nazwa pliku: '" + fs_name(file) + "'."});
  if (has_table_server(rt, database)) {
    // open_checked() passes the file path to server tables too, so the same lookup serves to keep
    // a table that is open here from being replaced on the server.
    if (reg.shared_file(file))
      return report(
          failure{table_err::file_in_use, "Plik '" + fs_name(file) + "' jest już otwarty."});
    auto srv = read_table_server(rt, database);
    if (!srv) return report(srv.error());
    auto written =
        pg_write_table(*srv, server_database_name(database), fs_name(file.stem()), s, {}, nullptr);
    if (!written) return report(written.error());
    return true;
  }
  fs::path catalog;
  if (!trim(database).empty()) {
    // The catalog must exist already; it is checked before anything is written, so a wrong
    // database name leaves no stray table file.
    catalog = reg.database_path(database);
    if (!is_file(catalog))
      return report(
          failure{table_err::file_missing, "Plik '" + fs_name(catalog) + "' nie istnieje."});
  }
  // This finds only tables open in this run. Use by other programs is noticed later, when
  // write_table_files() asks for the exclusive lock.
  if (reg.shared_file(file))
    return report(
        failure{table_err::file_in_use, "Plik '" + fs_name(file) + "' jest już otwarty."});
  auto written = write_table_files(file, catalog, s, std::string(trim(database)), {}, nullptr);
  if (!written) return report(written.error());
  return true;
}

}  // namespace hlv
