/*
 * Wraps libpq for the table layer: one session with a server, the statements prepared in it, and
 * results that free themselves. connect() opens the session with its settings. run() prepares an
 * SQL text when it first meets it, keeps its name in prepared_ and executes it, handing the rows
 * back in text form as pg_rows. A refused statement goes through fail(), which notes the SQLSTATE,
 * frees the result and picks the layer's error number. Closing forgets the prepared names, since
 * they live only as long as the session.
 */
#include "family/tables/detail/pg_connection.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "family/tables/table_errors.h"
#include "family/tables/table_server.h"

namespace hlv {

pg_rows::~pg_rows() {
  if (r_) PQclear(r_);
}

pg_rows& pg_rows::operator=(pg_rows&& o) noexcept {
  if (this != &o) {
    if (r_) PQclear(r_);
    r_ = o.r_;
    o.r_ = nullptr;
  }
  return *this;
}

int pg_rows::count() const {
  return r_ ? PQntuples(r_) : 0;
}

bool pg_rows::null(int row, int col) const {
  return PQgetisnull(r_, row, col) != 0;
}

std::string_view pg_rows::text(int row, int col) const {
  // The view points into the result and is good only while this pg_rows holds it. A NULL gives an
  // empty view too, so null() is what tells the two apart.
  return {PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col))};
}

std::string pg_rows::bytes(int row, int col) const {
  // The hex form: \x followed by two digits a byte.
  std::string_view t = text(row, col);
  std::string out;
  if (t.size() < 2 || t[0] != '\\' || t[1] != 'x') return out;
  // For \x4a6f the digits 4 and a give 4 and 10, so 0x4a, then 6 and f give 0x6f: the two bytes
  // "Jo". The | 0x20 brings A-F to a-f before the subtraction.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  out.reserve((t.size() - 2) / 2);
  for (std::size_t i = 2; i + 1 < t.size(); i += 2)
    out += static_cast<char>((nibble(t[i]) << 4) | nibble(t[i + 1]));
  return out;
}

long pg_rows::number(int row, int col) const {
  return std::strtol(PQgetvalue(r_, row, col), nullptr, 10);
}

pg_connection::~pg_connection() {
  close();
}

void pg_connection::close() {
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  // Statement names belong to the session that ended; kept, they would make run() execute names
  // the next session does not know.
  prepared_.clear();
  last_state_.clear();
}

bool pg_connection::broken() const {
  return conn_ && PQstatus(conn_) != CONNECTION_OK;
}

bool pg_connection::session_lost() const {
  // 08: the connection failed; 57: the server ends the session (shutdown, terminated).
  return broken() || last_state_.rfind("08", 0) == 0 || last_state_.rfind("57", 0) == 0;
}

int pg_connection::backend_pid() const {
  return conn_ ? PQbackendPID(conn_) : 0;
}

result<> pg_connection::connect(const table_server& s) {
  close();
  shown_ = s.shown();
  std::string port = std::to_string(s.port);
  // Settings of the session, not of the server: commits wait for the disk whatever the
  // server's default, the server's notices stay on the server, a lock another
  // user holds fails the statement after five seconds (reported as a busy table), and the
  // server asks a silent workstation after 30 s and gives it up 30 s later, dropping its
  // locks, as a lock file's locks go when a program ends.
  const char* options =
      "-c synchronous_commit=on -c lock_timeout=5000 -c DateStyle=ISO -c bytea_output=hex"
      " -c client_min_messages=warning"
      " -c extra_float_digits=1 -c tcp_keepalives_idle=30 -c tcp_keepalives_interval=10"
      " -c tcp_keepalives_count=3 -c idle_in_transaction_session_timeout=60000";
  // keys and values are matched by position and both end with a null pointer, so an entry added to
  // one needs its partner at the same place in the other.
  const char* keys[] = {"host",
                        "port",
                        "dbname",
                        "user",
                        "password",
                        "options",
                        "client_encoding",
                        "connect_timeout",
                        "keepalives",
                        "keepalives_idle",
                        "fallback_application_name",
                        nullptr};
  const char* values[] = {s.host.c_str(),
                          port.c_str(),
                          s.base.c_str(),
                          s.user.c_str(),
                          s.password.c_str(),
                          options,
                          "UTF8",
                          "10",
                          "1",
                          "30",
                          "hlv",
                          nullptr};
  conn_ = PQconnectdbParams(keys, values, 0);
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // The message is copied before close() frees the connection it belongs to. A null connection
    // means libpq had no memory for one.
    std::string why = conn_ ? PQerrorMessage(conn_) : "brak pamięci";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    close();
    return failure{table_err::access_denied,
                   "Brak połączenia z serwerem bazy danych " + shown_ + " (" + why + ")."};
  }
  return ok();
}

failure pg_connection::fail(pg_result* r, bool writing) {
  // Message and state belong to the result, so both are copied before PQclear. Without a result,
  // or when its message is empty, the connection's own message serves.
  std::string why = r ? PQresultErrorMessage(r) : "";
  if (why.empty() && conn_) why = PQerrorMessage(conn_);
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  std::string code = state ? state : "";
  last_state_ = code;
  if (r) PQclear(r);
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // Nothing of a write whose connection broke is on the server but what it committed; the
    // locks went with the connection, so the table has to be opened again.
    return {writing ? table_err::write_error : table_err::read_error,
            "Połączenie z serwerem bazy danych " + shown_ + " zostało przerwane (" + why +
                "): zamknij tabelę i otwórz ją ponownie."};
  }
  std::string cls = code.substr(0, 2);
  if (code == "55P03" || code == "40P01" || code == "40001")
    return {table_err::file_locked, "Tabela na serwerze " + shown_ +
                                        " jest używana przez innego użytkownika (" + why + ")."};
  if (code == "42501" || cls == "28")
    return {table_err::access_denied, "Brak dostępu do serwera " + shown_ + " (" + why + ")."};
  if (code == "25006")
    return {table_err::read_only, "Baza danych " + shown_ + " jest tylko do odczytu."};
  if (code == "53100" || cls == "53")
    return {table_err::write_error, "Błąd zapisu na serwerze " + shown_ + " (" + why + ")."};
  // The database lacks a table or column the statement names. open_table() turns this number into
  // a missing file when its catalog query meets it.
  if (code == "42P01" || code == "42703")
    return {table_err::table_damaged,
            "Tabela na serwerze " + shown_ + " jest uszkodzona (" + why + ")."};
  return {writing ? table_err::write_error : table_err::read_error,
          std::string(writing ? "Błąd zapisu" : "Błąd odczytu") + " na serwerze " + shown_ + " (" +
              why + ")."};
}

result<pg_rows> pg_connection::run(const std::string& sql, const std::vector<pg_param>& params,
                                   bool writing) {
  if (!conn_) return failure{table_err::no_table, "Tabela jest zamknięta."};
  // The SQL text alone is the key, so a text has to come with the same parameter types each time:
  // the server was told those of the first call.
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    // Entries leave prepared_ only all together, in close(), so size + 1 repeats no name within a
    // session: h1, then h2.
    std::string name = "h" + std::to_string(prepared_.size() + 1);
    std::vector<Oid> types;
    for (const auto& p : params) types.push_back(p.type);
    PGresult* r =
        PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(types.size()), types.data());
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) return fail(r, writing);
    PQclear(r);
    it = prepared_.emplace(sql, name).first;
  }
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const auto& p : params) {
    // A null pointer is SQL NULL. An empty string still has a pointer, to its closing zero, and
    // arrives as an empty value.
    values.push_back(p.null ? nullptr : p.value.data());
    lengths.push_back(static_cast<int>(p.value.size()));
    // Bytea goes in binary with its length, so zero bytes inside a key survive; other types go as
    // zero-terminated text.
    formats.push_back(p.type == pg_type::bytea ? 1 : 0);
  }
  // The final 0 asks for the results as text, the form pg_rows takes apart.
  PGresult* r = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()),
                               values.data(), lengths.data(), formats.data(), 0);
  auto st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) return fail(r, writing);
  return pg_rows(r);
}

result<> pg_connection::begin() {
  if (!conn_) return run("BEGIN", {}, true).error();
  PGresult* r = PQexec(conn_, "BEGIN");
  if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) return fail(r, true);
  PQclear(r);
  return ok();
}

result<> pg_connection::commit() {
  if (!conn_) return run("COMMIT", {}, true).error();
  if (before_commit) before_commit(*this);
  PGresult* r = PQexec(conn_, "COMMIT");
  if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) return fail(r, true);
  // A transaction that failed earlier answers COMMIT with ROLLBACK.
  bool committed = std::string_view(PQcmdStatus(r)) == "COMMIT";
  PQclear(r);
  if (!committed) return failure{table_err::write_error, "Serwer " + shown_ + " odrzucił zapis."};
  return ok();
}

void pg_connection::rollback() {
  // With no transaction open nothing is sent, so a caller may roll back after a commit that
  // already ended it. A broken connection reports an unknown state, not idle; the ROLLBACK then
  // fails quietly, and PQclear accepts a null result.
  if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
}

}  // namespace hlv
