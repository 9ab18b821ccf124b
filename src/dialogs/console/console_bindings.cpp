/*
 * Prints Lua values to the session's log and lets a console line read, set and list the program's
 * variables or show a message box. The printing helpers turn a value into text by calling each
 * other with a growing depth, and read tables raw. A binding either pushes its results and returns
 * their count, or stops the command through bad. The session installs the bindings in its
 * constructor; after a line that yields values, it calls the function from push_show_values on
 * them.
 */
#include "dialogs/console/console_bindings.h"

extern "C" {
#include <lauxlib.h>
}

#include <vector>

#include "dialogs/console/binding_support.h"
#include "dialogs/console/table_bindings.h"
#include "family/core/helpers.h"

namespace hlv::console {

namespace {

// ---- printing -------------------------------------------------------------------------------

std::string describe(lua_State* L, int i, int depth);

// Lists elements 1 to n first and then the remaining keys, so {"a", "b", x = "c"} gives {a, b,
// x=c}. Tables at depths 0 to 2 are written out and deeper ones become {...}, which also ends the
// recursion for a table that contains itself.
std::string describe_table(lua_State* L, int i, int depth) {
  if (depth > 2) return "{...}";
  // The pushes below would shift a negative index, so it is made absolute first.
  i = lua_absindex(L, i);
  std::string out = "{";
  lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
  for (lua_Integer k = 1; k <= n; ++k) {
    lua_rawgeti(L, i, k);
    out += (k > 1 ? ", " : "") + describe(L, -1, depth + 1);
    lua_pop(L, 1);
  }
  lua_pushnil(L);
  bool first = n == 0;
  while (lua_next(L, i) != 0) {
    bool listed = lua_isinteger(L, -2) && lua_tointeger(L, -2) >= 1 && lua_tointeger(L, -2) <= n;
    if (!listed) {
      // lua_next needs the original key untouched, and converting a number to text may change it
      // in place, so a copy is converted.
      lua_pushvalue(L, -2);
      std::string key = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER
                            ? lua_text(L, -1)
                            : luaL_typename(L, -1);
      lua_pop(L, 1);
      out += (first ? "" : ", ") + key + "=" + describe(L, -1, depth + 1);
      first = false;
    }
    lua_pop(L, 1);
  }
  return out + "}";
}

std::string describe(lua_State* L, int i, int depth) {
  switch (lua_type(L, i)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, i) ? "true" : "false";
    case LUA_TNUMBER: {
      // Works on a copy, so that the number on the stack stays a number.
      lua_pushvalue(L, i);
      std::string t = lua_text(L, -1);
      lua_pop(L, 1);
      return t;
    }
    case LUA_TSTRING:
      return lua_text(L, i);
    case LUA_TTABLE:
      return describe_table(L, i, depth);
    default:
      return luaL_typename(L, i);
  }
}

// The rows of sql() carry their column names in their metatable, so that they print as a
// list under a heading.
bool print_rows(lua_State* L, int i, command_session& s) {
  i = lua_absindex(L, i);
  if (!lua_getmetatable(L, i)) return false;
  // Raw reads only: what a command left behind may carry metamethods that fail.
  lua_pushliteral(L, "columns");
  lua_rawget(L, -2);
  if (lua_type(L, -1) != LUA_TTABLE) {
    // The column entry and the metatable come off together, so the caller finds the stack as it
    // was and can still describe the table.
    lua_pop(L, 2);
    return false;
  }
  int cols = lua_absindex(L, -1);
  std::vector<std::string> names;
  for (lua_Integer k = 1; k <= static_cast<lua_Integer>(lua_rawlen(L, cols)); ++k) {
    lua_rawgeti(L, cols, k);
    names.push_back(lua_text(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
  std::string head;
  for (const auto& n : names) head += (head.empty() ? "" : " | ") + n;
  s.print(head);
  lua_Integer rows = static_cast<lua_Integer>(lua_rawlen(L, i));
  for (lua_Integer r = 1; r <= rows; ++r) {
    lua_rawgeti(L, i, r);
    std::string line;
    // A row is keyed by column name and has no order of its own, so the column list sets the
    // order; a column absent from the row prints as nil.
    for (std::size_t c = 0; c < names.size(); ++c) {
      lua_pushlstring(L, names[c].data(), names[c].size());
      lua_rawget(L, -2);
      line += (c ? " | " : "") + describe(L, -1, 1);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    s.print(line);
  }
  s.print("(wierszy: " + std::to_string(rows) + ")");
  return true;
}

void print_value(lua_State* L, int i, command_session& s) {
  if (lua_type(L, i) == LUA_TTABLE && print_rows(L, i, s)) return;
  s.print(describe(L, i, 0));
}

// The values of a line that is an expression, one after the other.
int l_show(lua_State* L, command_session& s) {
  for (int i = 1; i <= lua_gettop(L); ++i) print_value(L, i, s);
  return 0;
}

// ---- variables ------------------------------------------------------------------------------

int l_print(lua_State* L, command_session& s) {
  std::string line;
  for (int i = 1; i <= lua_gettop(L); ++i) line += (i > 1 ? "\t" : "") + describe(L, i, 0);
  s.print(line);
  return 0;
}

int l_get(lua_State* L, command_session& s) {
  std::string name;
  if (!arg_text(L, 1, name)) return bad(s, "get: podaj nazwę zmiennej.");
  if (given(L, 2)) {
    long row = 0, col = 1;
    if (!arg_integer(L, 2, row) || (given(L, 3) && !arg_integer(L, 3, col)))
      return bad(s, "get: wiersz i kolumna tablicy to liczby.");
    // Positions count from 1. Zero and negative numbers are refused before the cast to an unsigned
    // type, where a negative one would turn into a huge one.
    const auto* a = std::get_if<array>(&s.rt().vars().get(name));
    if (!a || row < 1 || col < 1 || static_cast<std::size_t>(row) > a->rows() ||
        static_cast<std::size_t>(col) > a->cols())
      return bad(s, "get: " + name + " nie ma elementu (" + std::to_string(row) + ", " +
                        std::to_string(col) + ").");
    push_scalar(L, a->at(static_cast<std::size_t>(row), static_cast<std::size_t>(col)));
    return 1;
  }
  // An unknown name is answered with nil and does not stop the command.
  if (!s.rt().vars().has(name)) {
    lua_pushnil(L);
    return 1;
  }
  push_value(L, s.rt().vars().get(name));
  return 1;
}

int l_set(lua_State* L, command_session& s) {
  std::string name;
  if (!arg_text(L, 1, name) || trim(name).empty()) return bad(s, "set: podaj nazwę zmiennej.");
  scalar v;
  // nil counts as nothing and is refused, so set cannot clear a variable.
  if (!to_scalar(L, 2, v) || std::holds_alternative<std::monostate>(v))
    return bad(s, "set: wartość to tekst, liczba albo true/false.");
  variables& vars = s.rt().vars();
  if (given(L, 3)) {
    long row = 0, col = 1;
    if (!arg_integer(L, 3, row) || (given(L, 4) && !arg_integer(L, 4, col)))
      return bad(s, "set: wiersz i kolumna tablicy to liczby.");
    const auto* a = std::get_if<array>(&vars.get(name));
    if (!a || row < 1 || col < 1 || static_cast<std::size_t>(row) > a->rows() ||
        static_cast<std::size_t>(col) > a->cols())
      return bad(s, "set: " + name + " nie ma elementu (" + std::to_string(row) + ", " +
                        std::to_string(col) + ").");
    scalar& cell = vars.cell(name, static_cast<std::size_t>(row), static_cast<std::size_t>(col));
    // The cell's present content decides the kind: text for a cell that holds a date is turned
    // into a date where it can be.
    cell = shaped_like(cell, std::move(v));
    return 0;
  }
  const value& old = vars.get(name);
  if (std::holds_alternative<array>(old))
    return bad(s, "set: " + name + " jest tablicą; ustaw jej elementy: set(nazwa, wartość, w, k).");
  // An array was refused above; its branch is there only because the visitor must compile for
  // every kind a value can hold.
  scalar before = std::visit(
      [](const auto& x) -> scalar {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, array>)
          return std::monostate{};
        else
          return x;
      },
      old);
  scalar now = shaped_like(before, std::move(v));
  // Text that is still text at this point could not be read as a date. Stopping here keeps the
  // variable's old date.
  if ((std::holds_alternative<date>(before) || std::holds_alternative<datetime>(before)) &&
      std::holds_alternative<std::string>(now))
    return bad(s, "set: " + name + " jest datą: podaj ją jako rrrr.mm.dd.");
  std::visit([&](auto&& x) { vars.set(name, value{std::move(x)}); }, std::move(now));
  return 0;
}

int l_vars(lua_State* L, command_session& s) {
  std::string prefix;
  if (given(L, 1) && !arg_text(L, 1, prefix)) return bad(s, "vars: podaj początek nazw.");
  for (const auto& name : s.rt().vars().names_with_prefix(prefix)) {
    push_value(L, s.rt().vars().get(name));
    s.print(name + " = " + describe(L, -1, 0));
    lua_pop(L, 1);
  }
  return 0;
}

// ---- the user -------------------------------------------------------------------------------

int l_message(lua_State* L, command_session& s) {
  std::string text, title;
  if (!arg_text(L, 1, text)) return bad(s, "message: podaj tekst.");
  if (given(L, 2) && !arg_text(L, 2, title)) return bad(s, "message: tytuł to tekst.");
  s.rt().ui().show_message({text, title, buttons::ok, icon::information, 0});
  return 0;
}

// print takes the place of Lua's own, because the session opens the base library before it
// installs these.
const binding bindings[] = {
    {"print", bound<l_print>}, {"get", bound<l_get>},         {"set", bound<l_set>},
    {"vars", bound<l_vars>},   {"message", bound<l_message>},
};

}  // namespace

void install_bindings(lua_State* L, command_session& s) {
  install(L, s, bindings);
  install_table_bindings(L, s);
}

// The session goes in as upvalue 1, where session_of looks for it. The function is handed over on
// the stack and gets no global name; execute slides it under the results and calls it protected.
void push_show_values(lua_State* L, command_session& s) {
  lua_pushlightuserdata(L, &s);
  lua_pushcclosure(L, bound<l_show>, 1);
}

}  // namespace hlv::console
