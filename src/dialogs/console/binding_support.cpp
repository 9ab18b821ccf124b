/*
 * Carries values and failures between a Lua state and the command session. Each binding is
 * installed as a global function that holds the session as its upvalue. Bindings read arguments
 * through the checking readers, which return false on a wrong type, and push results back as Lua
 * values. A failure is recorded in the session and signalled by -1, which cannot be a count of
 * results.
 */
#include "dialogs/console/binding_support.h"

#include <cmath>

#include "family/core/helpers.h"

namespace hlv::console {

namespace {
// Only the address counts, as no other object shares it; the value is not read here.
const char stop_mark = 0;
}  // namespace

void* stop_value() {
  return const_cast<char*>(&stop_mark);
}

// The closures hold a bare pointer, so the session must outlive every call to them.
void install(lua_State* L, command_session& s, std::span<const binding> bindings) {
  for (const auto& b : bindings) {
    lua_pushlightuserdata(L, &s);
    lua_pushcclosure(L, b.f, 1);
    lua_setglobal(L, b.name);
  }
}

int bad(command_session& s, std::string text) {
  s.fail_with({command_err::bad_argument, std::move(text)});
  return -1;
}

// Without a reported error the failure still gets a general code, with empty text.
int layer_failed(command_session& s) {
  const run_error* e = s.last_reported();
  s.fail_with(e ? failure(*e) : failure{command_err::failed, ""}, true);
  return -1;
}

// ---- values ---------------------------------------------------------------------------------

void push_scalar(lua_State* L, const scalar& v) {
  if (const auto* t = std::get_if<std::string>(&v)) {
    lua_pushlstring(L, t->data(), t->size());
  } else if (const auto* d = std::get_if<double>(&v)) {
    // Whole numbers go over as integers, so 5.0 prints as 5. Below 2^53 each whole double is exact
    // and the cast cannot overflow.
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9007199254740992.0)
      lua_pushinteger(L, static_cast<lua_Integer>(*d));
    else
      lua_pushnumber(L, *d);
  } else if (const auto* b = std::get_if<bool>(&v)) {
    lua_pushboolean(L, *b ? 1 : 0);
  } else if (const auto* dt = std::get_if<date>(&v)) {
    std::string shown = dtoc(*dt);
    lua_pushlstring(L, shown.data(), shown.size());
  } else if (const auto* tt = std::get_if<datetime>(&v)) {
    std::string shown = ttoc(*tt);
    lua_pushlstring(L, shown.data(), shown.size());
  } else {
    lua_pushnil(L);
  }
}

// One column gives a flat list, 3x1 as {a, b, c}; more give a table per row, 2x2 as {{a, b}, {c,
// d}}.
void push_value(lua_State* L, const value& v) {
  if (const auto* a = std::get_if<array>(&v)) {
    lua_createtable(L, static_cast<int>(a->rows()), 0);
    for (std::size_t r = 1; r <= a->rows(); ++r) {
      if (a->cols() == 1) {
        push_scalar(L, a->at(r, 1));
      } else {
        lua_createtable(L, static_cast<int>(a->cols()), 0);
        for (std::size_t c = 1; c <= a->cols(); ++c) {
          push_scalar(L, a->at(r, c));
          lua_rawseti(L, -2, static_cast<lua_Integer>(c));
        }
      }
      lua_rawseti(L, -2, static_cast<lua_Integer>(r));
    }
    return;
  }
  std::visit(
      [L](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // Arrays have returned above, but visit compiles this for every alternative.
        if constexpr (!std::is_same_v<T, array>) push_scalar(L, scalar{x});
      },
      v);
}

// lua_tolstring turns a number into a string in its stack slot; the length keeps embedded zero
// bytes.
std::string lua_text(lua_State* L, int i) {
  std::size_t n = 0;
  const char* p = lua_tolstring(L, i, &n);
  return p ? std::string(p, n) : std::string();
}

bool is_text(lua_State* L, int i) {
  return lua_type(L, i) == LUA_TSTRING;
}

bool arg_text(lua_State* L, int i, std::string& out) {
  if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER) return false;
  out = lua_text(L, i);
  return true;
}

// Numeric strings pass too: "12" gives 12, while 2.5 is refused. The limit fits a 32-bit long.
bool arg_integer(lua_State* L, int i, long& out) {
  int ok = 0;
  lua_Number n = lua_tonumberx(L, i, &ok);
  if (!ok || !std::isfinite(n) || std::trunc(n) != n || std::fabs(n) > 2e9) return false;
  out = static_cast<long>(n);
  return true;
}

bool given(lua_State* L, int i) {
  return lua_type(L, i) != LUA_TNONE && lua_type(L, i) != LUA_TNIL;
}

bool to_scalar(lua_State* L, int i, scalar& out) {
  switch (lua_type(L, i)) {
    case LUA_TSTRING:
      out = lua_text(L, i);
      return true;
    case LUA_TNUMBER:
      out = static_cast<double>(lua_tonumber(L, i));
      return true;
    case LUA_TBOOLEAN:
      out = lua_toboolean(L, i) != 0;
      return true;
    case LUA_TNIL:
    case LUA_TNONE:
      out = std::monostate{};
      return true;
    default:
      return false;
  }
}

// Text becomes a date or datetime only where the target holds one. Blank text gives the empty
// value; unreadable text comes back unchanged as text.
scalar shaped_like(const scalar& target, scalar v) {
  const auto* t = std::get_if<std::string>(&v);
  if (!t) return v;
  if (std::holds_alternative<date>(target)) {
    if (trim(*t).empty()) return date{};
    date d = ctod(*t);
    if (!d.empty()) return d;
  } else if (std::holds_alternative<datetime>(target)) {
    if (trim(*t).empty()) return datetime{};
    datetime d = ctot(*t);
    if (!d.empty()) return d;
  }
  return v;
}

}  // namespace hlv::console
