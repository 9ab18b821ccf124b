#include "dialogs/console/command_session.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <new>

#include "dialogs/console/binding_support.h"
#include "dialogs/console/console_bindings.h"

namespace hlv {

namespace {

// Only what a console needs of Lua's library: nothing that runs programs, reaches files or
// loads code from outside the line typed.
void open_limited_library(lua_State* L) {
  const luaL_Reg libs[] = {
      {LUA_GNAME, luaopen_base},        {LUA_TABLIBNAME, luaopen_table},
      {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
      {LUA_UTF8LIBNAME, luaopen_utf8},  {LUA_COLIBNAME, luaopen_coroutine},
      {LUA_OSLIBNAME, luaopen_os},
  };
  for (const auto& lib : libs) {
    // The 1 makes the module a global under its name; the call also leaves a copy on the stack,
    // which the pop removes.
    luaL_requiref(L, lib.name, lib.func, 1);
    lua_pop(L, 1);
  }
  // These three come with the base library, so they can be removed only after it has been opened.
  for (const char* name : {"dofile", "loadfile", "load"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_getglobal(L, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_pop(L, 1);
  // os keeps its clock and calendar only.
  lua_getglobal(L, LUA_OSLIBNAME);
  // A new table takes the four functions over from the old one, which lies just below it on the
  // stack, and then replaces it under the same global name. Listing what stays means that other
  // members of os are left out by default.
  lua_createtable(L, 0, 4);
  for (const char* name : {"clock", "date", "time", "difftime"}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  lua_setglobal(L, LUA_OSLIBNAME);
  lua_pop(L, 1);
}

// Passes every error of the table layer on to the handler in force, noting it for the log.
struct noting_handler {
  command_session* s;
  error_handler inner;
  error_reaction operator()(const run_error& e) const {
    // Noted before the handler runs, so that last_reported and the report count are already up to
    // date when the failed call returns to the binding. With no handler in force the answer is to
    // resume.
    s->note_reported(e);
    return inner ? inner(e) : error_reaction::resume;
  }
};

}  // namespace

command_session::command_session(runtime& rt, std::function<void(std::string)> log)
    : rt_(rt), log_(std::move(log)) {
  L_ = luaL_newstate();
  if (!L_) throw std::bad_alloc();
  open_limited_library(L_);
  console::install_bindings(L_, *this);
}

command_session::~command_session() {
  if (L_) lua_close(L_);
}

void command_session::report(failure f, std::string_view line, bool to_handler) {
  log_("Błąd " + std::to_string(f.number) + ": " + f.message);
  if (to_handler) rt_.raise({std::move(f), std::string(line), "COMM_LINE", 1});
}

bool command_session::execute(std::string_view line) {
  failure_ = {};
  failure_reported_ = false;
  reported_ = false;
  lua_settop(L_, 0);
  // An expression prints its values; anything else runs as a statement.
  std::string as_expression = "return " + std::string(line);
  bool expression =
      luaL_loadbufferx(L_, as_expression.data(), as_expression.size(), "=wiersz", "t") == LUA_OK;
  if (!expression) {
    lua_settop(L_, 0);
    if (luaL_loadbufferx(L_, line.data(), line.size(), "=wiersz", "t") != LUA_OK) {
      std::string why = console::lua_text(L_, -1);
      lua_settop(L_, 0);
      report({command_err::syntax, why}, line, true);
      return false;
    }
  }
  // The handler in force sees every failure; noting_handler only looks on.
  error_handler saved = rt_.set_error_handler(noting_handler{this, {}});
  rt_.set_error_handler(noting_handler{this, saved});
  int rc = lua_pcall(L_, 0, LUA_MULTRET, 0);
  error_handler now = rt_.set_error_handler(saved);
  // A handler that put another one in force meanwhile (the family's, when the user cancels)
  // keeps its choice.
  if (!now.target<noting_handler>()) rt_.set_error_handler(now);
  if (rc != LUA_OK) {
    bool ours = console::is_stop(L_, -1);
    failure f = ours ? failure_
                     : failure{command_err::failed, lua_type(L_, -1) == LUA_TSTRING
                                                        ? console::lua_text(L_, -1)
                                                        : std::string("błąd polecenia")};
    bool reported = ours && failure_reported_;
    lua_settop(L_, 0);
    report(std::move(f), line, !reported);
    return false;
  }
  // The values are shown under protection too: showing them may run out of memory.
  int results = lua_gettop(L_);
  if (results > 0) {
    console::push_show_values(L_, *this);
    lua_insert(L_, 1);
    if (lua_pcall(L_, results, 0, 0) != LUA_OK) {
      std::string why =
          lua_type(L_, -1) == LUA_TSTRING ? console::lua_text(L_, -1) : failure_.message;
      lua_settop(L_, 0);
      report({command_err::failed, why}, line, true);
      return false;
    }
  }
  lua_settop(L_, 0);
  return true;
}

}  // namespace hlv
