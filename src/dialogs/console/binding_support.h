// What the console's bindings are made of: a binding's body and how it stops its command, the
// failures it stops with, and values carried between Lua and the family.
#pragma once

extern "C" {
#include <lua.h>
}

#include <exception>
#include <span>
#include <string>

#include "dialogs/console/command_session.h"
#include "family/core/value.h"

namespace hlv::console {

// Every binding is a closure whose one upvalue is its session.
inline command_session& session_of(lua_State* L) {
  return *static_cast<command_session*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The error value a binding stops its command with; the failure itself waits in the session.
void* stop_value();
inline bool is_stop(lua_State* L, int i) {
  return lua_touserdata(L, i) == stop_value();
}

// A binding's body pushes its results and returns their count, or -1 after fail_with. Lua
// unwinds errors with longjmp, which must not cross C++ objects that have destructors: a
// body never raises a Lua error itself, and bound() raises it only once the body's objects
// are gone.
using body = int (*)(lua_State*, command_session&);

template <body B>
int bound(lua_State* L) {
  int n = -1;
  {
    command_session& s = session_of(L);
    try {
      n = B(L, s);
    } catch (const std::exception& e) {
      s.fail_with({command_err::failed, e.what()});
      n = -1;
    }
  }
  if (n >= 0) return n;
  lua_pushlightuserdata(L, stop_value());
  return lua_error(L);
}

struct binding {
  const char* name;
  lua_CFunction f;
};
// Makes each binding a global of L, bound to s.
void install(lua_State* L, command_session& s, std::span<const binding> bindings);

// Stops the command with a bad argument.
int bad(command_session& s, std::string text);
// The table layer reported its failure to the error handler already.
int layer_failed(command_session& s);

// Around an operation of the table layer: tells a failure it reported from a plain "no".
struct watch {
  explicit watch(command_session& s) : s_(s), before_(s.reports()) {}
  bool reported() const { return s_.reports() != before_; }
  command_session& s_;
  unsigned before_;
};

// ---- values ---------------------------------------------------------------------------------

void push_scalar(lua_State* L, const scalar& v);
// An array as a list of rows (a one-column array as a list of its values).
void push_value(lua_State* L, const value& v);
std::string lua_text(lua_State* L, int i);
bool is_text(lua_State* L, int i);
// Text or a number, as text.
bool arg_text(lua_State* L, int i, std::string& out);
// A whole number within +-2e9.
bool arg_integer(lua_State* L, int i, long& out);
// Neither absent nor nil.
bool given(lua_State* L, int i);
// A Lua value as a family value: text, number, logical or nothing.
bool to_scalar(lua_State* L, int i, scalar& out);
// Text given for a date or date-time becomes one; anything else stays as it is, so that the
// receiver reports the mismatch in its own terms.
scalar shaped_like(const scalar& target, scalar v);

}  // namespace hlv::console
