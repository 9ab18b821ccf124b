// The command language of the service console: Lua 5.4 inside the running module. One
// session is one interpreter; every line is one command, run at once, and what it changes
// (variables, tables) stays changed. The commands a service person has are listed, and bound
// into the interpreter, in console_bindings.h.
//
// A line that is an expression prints its values. The standard library is Lua's base
// functions (without dofile, loadfile and load), string, table, math, utf8, coroutine and
// os.clock, os.date, os.time, os.difftime: nothing that runs programs, opens files or loads
// modules.
//
// Failures go to the error handler in force: the table layer's with its own numbers, a line
// that does not parse as 10, any other error of a command as 1098. A failure stops the
// command where it happened; the session stays usable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "family/core/runtime.h"

struct lua_State;

namespace hlv {

namespace command_err {
inline constexpr int syntax = 10;
inline constexpr int bad_argument = 11;
inline constexpr int failed = 1098;
}  // namespace command_err

class command_session {
 public:
  // Each line the commands print (Windows-1250) goes to `log`.
  command_session(runtime& rt, std::function<void(std::string)> log);
  ~command_session();
  command_session(const command_session&) = delete;
  command_session& operator=(const command_session&) = delete;

  // Runs one line; false when it failed (reported, and a line about it in the log).
  bool execute(std::string_view line);

  // For the bindings.
  runtime& rt() { return rt_; }
  void print(std::string line) { log_(std::move(line)); }

  // The failure a binding stops its command with; `reported` when the error handler was told
  // already (the table layer's).
  void fail_with(failure f, bool reported = false) {
    failure_ = std::move(f);
    failure_reported_ = reported;
  }
  // The error the table layer last reported during this command.
  const run_error* last_reported() const { return reported_ ? &last_ : nullptr; }
  void note_reported(const run_error& e) {
    last_ = e;
    reported_ = true;
    ++reports_;
  }
  unsigned reports() const { return reports_; }

 private:
  void report(failure f, std::string_view line, bool to_handler);

  runtime& rt_;
  std::function<void(std::string)> log_;
  lua_State* L_ = nullptr;
  failure failure_;
  bool failure_reported_ = false;
  run_error last_;
  bool reported_ = false;
  unsigned reports_ = 0;
};

}  // namespace hlv
