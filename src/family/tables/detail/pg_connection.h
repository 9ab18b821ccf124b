// One connection to a table server, with the statements it has prepared. Values travel as
// statement parameters only; the SQL text is the layer's own. Internal to the table layer.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "family/tables/detail/table_file.h"

struct pg_conn;
struct pg_result;

namespace hlv {

struct table_server;

// Parameter types of the statements (the server's type numbers).
namespace pg_type {
inline constexpr unsigned boolean = 16, bytea = 17, int8 = 20, int4 = 23, text = 25, float8 = 701,
                          date = 1082, timestamp = 1114;
}

struct pg_param {
  unsigned type = pg_type::text;
  std::string value;
  bool null = false;
  static pg_param of(long n) { return {pg_type::int8, std::to_string(n), false}; }
  static pg_param of(std::string t) { return {pg_type::text, std::move(t), false}; }
  // Sent as its bytes, not as text.
  static pg_param bytes(std::string b) { return {pg_type::bytea, std::move(b), false}; }
};

class pg_rows {
 public:
  pg_rows() = default;
  explicit pg_rows(pg_result* r) : r_(r) {}
  ~pg_rows();
  pg_rows(pg_rows&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  pg_rows& operator=(pg_rows&& o) noexcept;
  pg_rows(const pg_rows&) = delete;
  pg_rows& operator=(const pg_rows&) = delete;
  int count() const;
  bool null(int row, int col) const;
  std::string_view text(int row, int col) const;
  // A bytea column of a result in text form.
  std::string bytes(int row, int col) const;
  long number(int row, int col) const;
  bool truth(int row, int col) const { return text(row, col) == "t"; }

 private:
  pg_result* r_ = nullptr;
};

class pg_connection {
 public:
  pg_connection() = default;
  ~pg_connection();
  pg_connection(const pg_connection&) = delete;
  pg_connection& operator=(const pg_connection&) = delete;

  // Signs in. Every write the server confirms is on its disk (synchronous commit), waits for
  // another user's row lock end after five seconds, and a workstation that disappears is
  // noticed by the server's keepalives, which then drops its locks.
  result<> connect(const table_server& s);
  void close();
  bool is_open() const { return conn_ != nullptr; }
  // The connection is gone (its session, with its locks, ended or is ending on the server).
  bool broken() const;
  // The last failure ended the session: the connection broke, or the server said it ends the
  // session (the server shutting down, an administrator ending it).
  bool session_lost() const;
  const std::string& shown() const { return shown_; }
  // The server process of the session.
  int backend_pid() const;

  // Runs one of the layer's statements (prepared on first use): its rows, or the failure with
  // the number chosen for a read or a write.
  result<pg_rows> run(const std::string& sql, const std::vector<pg_param>& params, bool writing);
  // The same for a statement whose rows nobody reads.
  result<> exec(const std::string& sql, const std::vector<pg_param>& params, bool writing) {
    auto r = run(sql, params, writing);
    if (!r) return std::move(r).error();
    return ok();
  }
  // BEGIN, COMMIT (succeeds only when the server committed), ROLLBACK.
  result<> begin();
  result<> commit();
  void rollback();

  // Tests alone set it: called just before COMMIT goes to the server.
  static inline void (*before_commit)(const pg_connection&) = nullptr;

 private:
  failure fail(pg_result* r, bool writing);
  pg_conn* conn_ = nullptr;
  std::string shown_;
  std::string last_state_;                                 // SQLSTATE of the last failure
  std::unordered_map<std::string, std::string> prepared_;  // SQL -> statement name
};

}  // namespace hlv
