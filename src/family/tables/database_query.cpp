/*
 * Runs one reading SQL statement over the tables of an open file database and returns column names
 * and rows. Each call builds a private in-memory SQLite connection, attaches the catalog and every
 * member file read-only, and lays a temporary view with the table's name over each. The caller's
 * SQL then runs against those views, with its parameters bound by position. Text is converted to
 * the store's encoding on the way in and back to Windows-1250 on the way out. Failures are raised
 * through the table registry and return false.
 */
#include "family/tables/database_query.h"

#include <sqlite3.h>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/tables/detail/disk_looks.h"
#include "family/tables/detail/table_sql.h"
#include "family/tables/table_codec.h"
#include "family/tables/table_errors.h"
#include "family/tables/table_registry.h"
#include "family/tables/table_server.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

// Closes on every return path, also after a failed open, which can still leave a handle.
// Statements declared after the connection are destroyed before it.
struct connection {
  sqlite3* db = nullptr;
  ~connection() {
    if (db) sqlite3_close_v2(db);
  }
};

// Finalizing a null statement does nothing, so a failed prepare needs no special case.
struct statement {
  sqlite3_stmt* s = nullptr;
  ~statement() { sqlite3_finalize(s); }
};

// The text is fetched before its byte count, so the count belongs to the UTF-8 form. NULL becomes
// an empty string.
std::string text_of(sqlite3_stmt* s, int col) {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

struct member {
  std::string name;  // UTF-8, as the catalog keeps it
  fs::path file;
  std::vector<std::string> fields;
};

// Lists the catalog's tables. A relative file name is taken from the catalog's folder, not the
// working folder. False means the query failed, a field list could not be parsed or the reading
// broke off; out may then hold some members already.
bool read_members(sqlite3* db, const fs::path& catalog, std::vector<member>& out) {
  statement st;
  if (sqlite3_prepare_v2(db, "SELECT name, file, fields FROM cat.members", -1, &st.s, nullptr) !=
      SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    member m;
    m.name = text_of(st.s, 0);
    fs::path file = fs_path(store_to_cp1250(text_of(st.s, 1)));
    m.file = file.is_absolute() ? file : catalog.parent_path() / file;
    auto fields = parse_fields(store_to_cp1250(text_of(st.s, 2)));
    if (!fields) return false;
    for (const auto& f : *fields) m.fields.push_back(f.name);
    out.push_back(std::move(m));
  }
  return rc == SQLITE_DONE;
}

// A file name as an SQLite URI that opens it for reading only; every byte outside the plain
// ones is escaped, so that no "?" or "#" in a folder name is read as part of the URI.
std::string read_only_uri(const fs::path& file) {
  // For example "/a b#1" becomes "file:/a%20b%231?mode=ro". Bytes are taken as unsigned so that ch
  // >> 4 stays within 0 to 15 as an index. If no absolute path can be formed, the given one is
  // used.
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "file:";
  std::error_code ec;
  fs::path whole = fs::absolute(file, ec);
  for (unsigned char ch : (ec ? file : whole).string()) {
    bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                 ch == '/' || ch == '.' || ch == '_' || ch == '-';
    if (plain) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out + "?mode=ro";
}

// Binds one value at position n, counted from 1. SQLITE_TRANSIENT makes SQLite copy the text,
// which is needed because the local strings are gone before the statement runs. A date with the
// digits 20240105 is bound as "2024-01-05"; an empty date or a value of no listed type becomes
// NULL.
void bind(sqlite3_stmt* s, int n, const scalar& v) {
  if (const auto* t = std::get_if<std::string>(&v)) {
    std::string u = cp1250_to_store(*t);
    sqlite3_bind_text(s, n, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
  } else if (const auto* d = std::get_if<double>(&v)) {
    sqlite3_bind_double(s, n, *d);
  } else if (const auto* b = std::get_if<bool>(&v)) {
    sqlite3_bind_int(s, n, *b ? 1 : 0);
  } else if (const auto* dt = std::get_if<date>(&v)) {
    if (dt->empty()) {
      sqlite3_bind_null(s, n);
    } else {
      std::string digits = table_date_digits(*dt);
      std::string iso = digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
      sqlite3_bind_text(s, n, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
    }
  } else {
    sqlite3_bind_null(s, n);
  }
}

// Integers come back as double, so beyond 2^53 they may lose exactness. Everything that is not a
// number or NULL is returned as text, dates included.
scalar column_value(sqlite3_stmt* s, int col) {
  switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_column_int64(s, col));
    case SQLITE_FLOAT:
      return sqlite3_column_double(s, col);
    case SQLITE_NULL:
      return std::monostate{};
    default:
      return store_to_cp1250(text_of(s, col));
  }
}

}  // namespace

bool query_database(runtime& rt, std::string_view database, std::string_view sql,
                    const std::vector<scalar>& params, query_result& out) {
  table_registry& reg = rt.tables();
  // Held until the function returns, so it spans the whole query and the raising of errors too.
  table_registry::busy hold(reg);
  // Cleared first, so a failure does not leave an earlier result behind.
  out = {};
  const std::string line = "SQL " + std::string(sql);
  auto fail = [&](int number, std::string message) {
    reg.raise({number, std::move(message)}, "query_database", line);
    return false;
  };
  if (!reg.database_open(database))
    return fail(table_err::alias_missing,
                "Baza danych '" + std::string(trim(database)) + "' nie jest otwarta.");
  if (has_table_server(rt, database))
    return fail(table_err::access_denied, "Baza danych '" + std::string(trim(database)) +
                                              "' jest na serwerze: zapytania SQL czytają tylko "
                                              "bazy danych w plikach.");
  fs::path catalog = reg.database_path(database);

  connection c;
  // The in-memory database holds no tables of its own and serves as the place to attach files.
  // SQLITE_OPEN_URI is required for ATTACH to understand the "file:" names with mode=ro.
  if (sqlite3_open_v2(":memory:", &c.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    return fail(table_err::no_memory, "Brak pamięci na zapytanie.");
  // A locked file is retried for up to 5000 milliseconds before SQLite reports it as busy.
  sqlite3_busy_timeout(c.db, 5000);
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  // The files are attached read-only, by name as a parameter.
  auto attach = [&](const fs::path& file, const std::string& schema) {
    statement st;
    std::string sql_attach = "ATTACH ?1 AS " + sql_quote_name(schema);
    std::string uri = read_only_uri(file);
    if (sqlite3_prepare_v2(c.db, sql_attach.c_str(), -1, &st.s, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(st.s, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(st.s) == SQLITE_DONE;
  };
  std::vector<member> members;
  if (!attach(catalog, "cat") || !read_members(c.db, catalog, members))
    return fail(table_err::database_damaged,
                "Plik bazy danych '" + fs_name(catalog) + "' jest uszkodzony.");
  for (std::size_t i = 0; i < members.size(); ++i) {
    const member& m = members[i];
    // Schemas are numbered t1, t2 and so on, which keeps them apart from the table names the
    // caller uses.
    std::string schema = "t" + std::to_string(i + 1);
    // Checked before attaching so that a missing file gets its own error instead of a read error.
    if (!is_file(m.file))
      return fail(table_err::file_missing, "Plik '" + fs_name(m.file) + "' nie istnieje.");
    if (!attach(m.file, schema))
      return fail(table_err::read_error, "Błąd odczytu pliku '" + fs_name(m.file) + "'.");
    std::string cols;
    for (const auto& f : m.fields) cols += (cols.empty() ? "" : ", ") + sql_quote_name(f);
    // For fields a and b of the first member the view selects "a", "b" from "t1".data, leaving out
    // rows with _del other than 0 and ordering by _rec. It must be a TEMP view, because an
    // ordinary one may not refer to tables of another attached database.
    std::string view = "CREATE TEMP VIEW " + sql_quote_name(m.name) + " AS SELECT " + cols +
                       " FROM " + sql_quote_name(schema) + ".data WHERE _del=0 ORDER BY _rec";
    if (sqlite3_exec(c.db, view.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail(table_err::table_damaged,
                  "Plik '" + fs_name(m.file) + "' nie jest tabelą tej bazy danych.");
  }
  // Set after the views are made, since it would refuse their creation too.
  sqlite3_exec(c.db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);

  std::string text = cp1250_to_store(trim(sql));
  statement st;
  const char* tail = nullptr;
  // Blank text or a lone comment prepares without error but yields no statement, hence the second
  // test. tail points into text, which must outlive its use below.
  if (sqlite3_prepare_v2(c.db, text.c_str(), static_cast<int>(text.size()), &st.s, &tail) !=
          SQLITE_OK ||
      !st.s)
    return fail(table_err::syntax,
                "Błąd w poleceniu SQL: " + store_to_cp1250(sqlite3_errmsg(c.db)));
  // "SELECT 1;" leaves nothing after the semicolon and passes; "SELECT 1; SELECT 2" is refused.
  if (!trim(std::string_view(tail)).empty())
    return fail(table_err::syntax, "Polecenie SQL ma być jedno, bez dalszego tekstu po nim.");
  // Preparing runs nothing, so an INSERT or DELETE is turned away here before it has any effect.
  if (!sqlite3_stmt_readonly(st.s))
    return fail(table_err::syntax,
                "Polecenie SQL może tylko czytać: zmiany zapisuje się przez tabele.");
  // SQLite gives the highest parameter number, so ?1 used twice needs one value. The counts must
  // agree because an unbound parameter would silently read as NULL.
  int wanted = sqlite3_bind_parameter_count(st.s);
  if (wanted != static_cast<int>(params.size()))
    return fail(table_err::syntax, "Polecenie SQL ma " + std::to_string(wanted) +
                                       " parametrów, a podano " + std::to_string(params.size()) +
                                       ".");
  for (int i = 0; i < wanted; ++i) bind(st.s, i + 1, params[static_cast<std::size_t>(i)]);
  int n = sqlite3_column_count(st.s);
  // Names are taken before the first step, so a query without rows still reports its columns.
  for (int i = 0; i < n; ++i) out.columns.push_back(store_to_cp1250(sqlite3_column_name(st.s, i)));
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    std::vector<scalar> row;
    row.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) row.push_back(column_value(st.s, i));
    out.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    std::string why = store_to_cp1250(sqlite3_errmsg(c.db));
    // Rows read before the error are dropped, so the caller does not take a partial result for a
    // whole one.
    out = {};
    return fail(rc == SQLITE_BUSY ? table_err::file_locked : table_err::read_error,
                "Błąd odczytu przy poleceniu SQL: " + why);
  }
  return true;
}

}  // namespace hlv
