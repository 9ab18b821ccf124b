/*
 * Runs one typed line as Lua code against the application's runtime: its variables, its work
 * areas, its current database and its message boxes. execute compiles the line and calls it
 * protected; the line reaches the application through global functions, each of which is a body
 * wrapped by bound and tied to its session by an upvalue. Values cross the border through
 * push_scalar and push_value on the way out, to_scalar and shaped_like on the way in. A body that
 * fails leaves number and text in the session and returns -1, bound turns that into a Lua error,
 * and execute turns the error into a log line and, unless the table layer has already reported it,
 * a call of the error handler. The table commands share the registry's current work area, so use
 * or area has to select a table before they can move, read or change it.
 */
#include "dialogs/console/command_session.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/database_query.h"
#include "family/tables/table_errors.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

// The error value a binding stops its command with; the failure itself waits in the session.
const char stop_mark = 0;
// The marker is recognised by its address alone, so nothing reads or writes the byte behind it.
// The cast is there because Lua takes light userdata as a non-const pointer.
void* stop_value() {
  return const_cast<char*>(&stop_mark);
}

// Works only in a closure that carries the session as its first upvalue, which is how the
// constructor registers the bindings and how execute pushes l_show.
command_session& session_of(lua_State* L) {
  return *static_cast<command_session*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// A binding's body pushes its results and returns their count, or -1 after fail_with. Lua
// unwinds errors with longjmp, which must not cross C++ objects that have destructors: a
// body never raises a Lua error itself, and bound() raises it only once the body's objects
// are gone.
using body = int (*)(lua_State*, command_session&);

// The body is a template argument, so each body gets a plain function of its own that Lua can take
// as a lua_CFunction, with no pointer to look up at run time.
template <body B>
int bound(lua_State* L) {
  int n = -1;
  {
    // This inner block has to close before lua_error below: by then the body's locals and a caught
    // exception are destroyed, and the jump skips no destructor.
    command_session& s = session_of(L);
    try {
      n = B(L, s);
    } catch (const std::exception& e) {
      // An exception must not travel through Lua's frames, so it becomes an ordinary failure here.
      // It is marked as not yet reported, which makes execute pass it to the error handler.
      s.fail_with({command_err::failed, e.what(), false});
      n = -1;
    }
  }
  // Zero is a success without results; only a negative count means failure. Lua takes the topmost
  // n stack values as results, so a body may leave other values below them.
  if (n >= 0) return n;
  lua_pushlightuserdata(L, stop_value());
  return lua_error(L);
}

// Returns -1 so that a body can write "return bad(...)". The failure is marked unreported, since
// so far only the session knows of it.
int bad(command_session& s, std::string text) {
  s.fail_with({command_err::bad_argument, std::move(text), false});
  return -1;
}

// The table layer reported its failure to the error handler already.
int layer_failed(command_session& s) {
  // Without a noted report the failure gets the general number and an empty text. The flag true
  // keeps execute from raising the same error a second time.
  const run_error* e = s.last_reported();
  s.fail_with({e ? e->number : command_err::failed, e ? e->message : "", true});
  return -1;
}

// Around an operation of the table layer: tells a failure it reported from a plain "no".
struct watch {
  // Has to be constructed before the operation it watches, because it compares the session's
  // report count with the one it saw at the start. Several operations may run under one watch, as
  // in l_browse; a single report among them is enough.
  explicit watch(command_session& s) : s_(s), before_(s.reports()) {}
  bool reported() const { return s_.reports() != before_; }
  command_session& s_;
  unsigned before_;
};

// ---- values ---------------------------------------------------------------------------------

void push_scalar(lua_State* L, const scalar& v) {
  if (const auto* t = std::get_if<std::string>(&v)) {
    lua_pushlstring(L, t->data(), t->size());
  } else if (const auto* d = std::get_if<double>(&v)) {
    // Whole numbers go over as Lua integers, so that 5 prints as "5" and not "5.0". The bound is 2
    // to the 53rd: below it a double holds whole numbers exactly, and the cast stays well inside
    // lua_Integer. Infinity and NaN fail the first test and stay floating.
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9007199254740992.0)
      lua_pushinteger(L, static_cast<lua_Integer>(*d));
    else
      lua_pushnumber(L, *d);
  } else if (const auto* b = std::get_if<bool>(&v)) {
    lua_pushboolean(L, *b ? 1 : 0);
  } else if (const auto* dt = std::get_if<date>(&v)) {
    // Dates reach Lua as text in the form dtoc and ttoc give. Writing such a text back is what
    // shaped_like is for: it turns it into a date again when the target is one.
    std::string shown = dtoc(*dt);
    lua_pushlstring(L, shown.data(), shown.size());
  } else if (const auto* tt = std::get_if<datetime>(&v)) {
    std::string shown = ttoc(*tt);
    lua_pushlstring(L, shown.data(), shown.size());
  } else {
    lua_pushnil(L);
  }
}

// Leaves exactly one value on the stack. An array with one column becomes a flat list, t[r]; one
// with more columns becomes a list of rows, so the element at row 2, column 3 is t[2][3]. Indices
// start at 1 on both sides.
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
        // Arrays have returned above, but the lambda is still compiled for that alternative; the
        // compile-time test keeps scalar{x} out of that instance.
        if constexpr (!std::is_same_v<T, array>) push_scalar(L, scalar{x});
      },
      v);
}

// The length comes from Lua, so zero bytes inside a text survive. A value that is neither text nor
// number gives an empty string. A number is converted in its stack slot, so callers who still need
// it as a number, or as a key for lua_next, pass a copy.
std::string lua_text(lua_State* L, int i) {
  std::size_t n = 0;
  const char* p = lua_tolstring(L, i, &n);
  return p ? std::string(p, n) : std::string();
}

bool is_text(lua_State* L, int i) {
  return lua_type(L, i) == LUA_TSTRING;
}

// Numbers count as text here, so seek(12) looks for "12". On refusal out keeps its old content.
bool arg_text(lua_State* L, int i, std::string& out) {
  if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER) return false;
  out = lua_text(L, i);
  return true;
}

// Text that Lua can read as a number is accepted too: "3" gives 3, while 2.5 is refused. The limit
// of 2e9 fits a 32-bit long. On refusal out is untouched, so a default set by the caller survives.
bool arg_integer(lua_State* L, int i, long& out) {
  int ok = 0;
  lua_Number n = lua_tonumberx(L, i, &ok);
  if (!ok || !std::isfinite(n) || std::trunc(n) != n || std::fabs(n) > 2e9) return false;
  out = static_cast<long>(n);
  return true;
}

// An explicit nil counts as not given, so get("x", nil) reads the whole variable just as get("x")
// does.
bool given(lua_State* L, int i) {
  return lua_type(L, i) != LUA_TNONE && lua_type(L, i) != LUA_TNIL;
}

// A Lua value as a family value: text, number, logical or nothing.
bool to_scalar(lua_State* L, int i, scalar& out) {
  // Nil and a missing argument succeed as the empty value, which lets sql take nil as a parameter;
  // l_set, which wants a real value, has to refuse it itself. Tables, functions and the like
  // return false.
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

// Text given for a date or date-time becomes one; anything else stays as it is, so that the
// receiver reports the mismatch in its own terms.
scalar shaped_like(const scalar& target, scalar v) {
  // Only text is reshaped, and the target matters only for its kind. Blank text gives the empty
  // date, so set("d", "") clears a date variable; text that ctod or ctot cannot read comes back
  // unchanged as text.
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

// Gives shaped_like a target of the field's kind without reading a record. For kinds other than
// the two dates the empty value makes shaped_like hand the text back as it was.
scalar blank_of(field_type t) {
  switch (t) {
    case field_type::date:
      return date{};
    case field_type::datetime:
      return datetime{};
    default:
      return std::monostate{};
  }
}

// ---- printing -------------------------------------------------------------------------------

std::string describe(lua_State* L, int i, int depth);

// Prints the list part first and the remaining keys after it: {1, 2, a=3} comes out as "{1, 2,
// a=3}". The outer table has depth 0, so two nested levels are spelled out and the third shows as
// "{...}"; this limit is also what ends the recursion for a table that contains itself.
std::string describe_table(lua_State* L, int i, int depth) {
  if (depth > 2) return "{...}";
  // The pushes below would shift a relative index such as -1, so it is fixed first.
  i = lua_absindex(L, i);
  std::string out = "{";
  lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
  for (lua_Integer k = 1; k <= n; ++k) {
    lua_rawgeti(L, i, k);
    out += (k > 1 ? ", " : "") + describe(L, -1, depth + 1);
    lua_pop(L, 1);
  }
  lua_pushnil(L);
  // With an empty list part the first named key must not be preceded by a comma.
  bool first = n == 0;
  while (lua_next(L, i) != 0) {
    // lua_next visits the list part again; integer keys from 1 to n were printed by the loop
    // above.
    bool listed = lua_isinteger(L, -2) && lua_tointeger(L, -2) >= 1 && lua_tointeger(L, -2) <= n;
    if (!listed) {
      // The key is read from a copy. lua_text would turn a number key into a string in its slot,
      // and lua_next could not continue from that.
      lua_pushvalue(L, -2);
      std::string key = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER
                            ? lua_text(L, -1)
                            : luaL_typename(L, -1);
      lua_pop(L, 1);
      out += (first ? "" : ", ") + key + "=" + describe(L, -1, depth + 1);
      first = false;
    }
    // Drops the value and leaves the key, which the next lua_next call needs on top of the stack.
    lua_pop(L, 1);
  }
  return out + "}";
}

// Leaves the stack as it found it and calls no metamethods, so a __tostring is not consulted. Text
// is shown without quotes, and functions, threads and userdata show only their type name.
std::string describe(lua_State* L, int i, int depth) {
  switch (lua_type(L, i)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, i) ? "true" : "false";
    case LUA_TNUMBER: {
      // Works on a copy, so that the number being described stays a number in its own slot.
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
  // Returns false without printing when the table has no "columns" list in its metatable, and
  // print_value then describes it as an ordinary table. Both outcomes leave the stack as it was.
  i = lua_absindex(L, i);
  if (!lua_getmetatable(L, i)) return false;
  // Raw reads only: what a command left behind may carry metamethods that fail.
  lua_pushliteral(L, "columns");
  lua_rawget(L, -2);
  if (lua_type(L, -1) != LUA_TTABLE) {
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
  // Removes the column list and the metatable; the names now live in the vector, so the rows can
  // be read with nothing else in the way.
  lua_pop(L, 2);
  std::string head;
  for (const auto& n : names) head += (head.empty() ? "" : " | ") + n;
  s.print(head);
  lua_Integer rows = static_cast<lua_Integer>(lua_rawlen(L, i));
  for (lua_Integer r = 1; r <= rows; ++r) {
    lua_rawgeti(L, i, r);
    std::string line;
    // Cells are fetched by column name in heading order, because the fields of a Lua table have no
    // order of their own. A missing field prints as "nil".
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
  // The upper bound is read from the stack in each round, which works because print_value leaves
  // the stack at its old height.
  for (int i = 1; i <= lua_gettop(L); ++i) print_value(L, i, s);
  return 0;
}

// ---- variables ------------------------------------------------------------------------------

int l_print(lua_State* L, command_session& s) {
  // Takes the place of Lua's own print, since the bindings are registered after the library. The
  // arguments form one log line with tabs between them; tables go through describe, so a result of
  // sql() printed this way appears in braces and not under a heading.
  std::string line;
  for (int i = 1; i <= lua_gettop(L); ++i) line += (i > 1 ? "\t" : "") + describe(L, i, 0);
  s.print(line);
  return 0;
}

int l_get(lua_State* L, command_session& s) {
  std::string name;
  if (!arg_text(L, 1, name)) return bad(s, "get: podaj nazwę zmiennej.");
  if (given(L, 2)) {
    // The column defaults to 1, so get("a", 3) reads the third element of a one-column array.
    long row = 0, col = 1;
    if (!arg_integer(L, 2, row) || (given(L, 3) && !arg_integer(L, 3, col)))
      return bad(s, "get: wiersz i kolumna tablicy to liczby.");
    const auto* a = std::get_if<array>(&s.rt().vars().get(name));
    // Row and column are tested against 1 before the casts; a negative number would otherwise
    // become a huge unsigned one. A name that holds no array ends in the same message.
    if (!a || row < 1 || col < 1 || static_cast<std::size_t>(row) > a->rows() ||
        static_cast<std::size_t>(col) > a->cols())
      return bad(s, "get: " + name + " nie ma elementu (" + std::to_string(row) + ", " +
                        std::to_string(col) + ").");
    push_scalar(L, a->at(static_cast<std::size_t>(row), static_cast<std::size_t>(col)));
    return 1;
  }
  // An unknown name is answered with nil and is no error, so a line can test whether a variable
  // exists.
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
  // nil is refused along with tables and functions, so set cannot empty a variable by leaving out
  // its value.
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
    // cell is a reference into the array, so the assignment changes the element in place. Its
    // present content decides whether text is read as a date.
    scalar& cell = vars.cell(name, static_cast<std::size_t>(row), static_cast<std::size_t>(col));
    cell = shaped_like(cell, std::move(v));
    return 0;
  }
  const value& old = vars.get(name);
  if (std::holds_alternative<array>(old))
    return bad(s, "set: " + name + " jest tablicą; ustaw jej elementy: set(nazwa, wartość, w, k).");
  // Copied out because old refers to the variable that is about to be overwritten. Arrays were
  // refused above; their branch only has to compile.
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
  // Text that still is text here could not be read as a date. Refusing it keeps a date variable
  // from silently turning into a text variable.
  if ((std::holds_alternative<date>(before) || std::holds_alternative<datetime>(before)) &&
      std::holds_alternative<std::string>(now))
    return bad(s, "set: " + name + " jest datą: podaj ją jako rrrr.mm.dd.");
  // scalar and value are different variants, so the alternative in hand is unpacked and wrapped
  // again.
  std::visit([&](auto&& x) { vars.set(name, value{std::move(x)}); }, std::move(now));
  return 0;
}

int l_vars(lua_State* L, command_session& s) {
  std::string prefix;
  if (given(L, 1) && !arg_text(L, 1, prefix)) return bad(s, "vars: podaj początek nazw.");
  // With no argument the prefix is empty. The values go through push_value and describe, so they
  // look just as get would show them; the pop keeps the stack level from name to name.
  for (const auto& name : s.rt().vars().names_with_prefix(prefix)) {
    push_value(L, s.rt().vars().get(name));
    s.print(name + " = " + describe(L, -1, 0));
    lua_pop(L, 1);
  }
  return 0;
}

// ---- tables ---------------------------------------------------------------------------------

table* current_table(command_session& s) {
  // Null when the current work area has no table open; the table commands turn that into no_table.
  return s.rt().tables().current();
}

int no_table(command_session& s) {
  s.fail_with({table_err::no_table, "W bieżącym obszarze roboczym nie ma otwartej tabeli.", false});
  return -1;
}

int l_opendb(lua_State* L, command_session& s) {
  std::string name;
  if (!arg_text(L, 1, name)) return bad(s, "opendb: podaj nazwę bazy danych.");
  if (!s.rt().tables().open_database(name)) return layer_failed(s);
  lua_pushboolean(L, 1);
  return 1;
}

int l_use(lua_State* L, command_session& s) {
  std::string name, alias, mode;
  if (!arg_text(L, 1, name)) return bad(s, "use: podaj nazwę tabeli.");
  if (given(L, 2) && !arg_text(L, 2, alias)) return bad(s, "use: alias to tekst.");
  if (given(L, 3) && !arg_text(L, 3, mode)) return bad(s, "use: tryb to \"S\" albo \"E\".");
  open_request req;
  // Only "E" in either case, blanks around it aside, asks for exclusive use. Any other text, or
  // none, opens the table shared.
  req.mode = trim(mode) == "E" || trim(mode) == "e" ? open_mode::exclusive : open_mode::shared;
  req.alias = std::string(trim(alias));
  table_registry& reg = s.rt().tables();
  table* t = reg.open(name, req);
  if (!t) return layer_failed(s);
  // The table's area becomes the current one, so the commands that follow work on it without a
  // call of area.
  reg.select(t->area());
  // On its first record, as a table opened to be looked at is.
  watch w(s);
  // The answer of go_top is ignored and only a reported error counts, so a plain "no" from it does
  // not make use fail.
  t->go_top();
  if (w.reported()) return layer_failed(s);
  lua_pushinteger(L, t->area());
  return 1;
}

int l_area(lua_State* L, command_session& s) {
  table_registry& reg = s.rt().tables();
  // Goes by the Lua type: area(3) selects by number, area("3") by alias. Without an argument the
  // selection stays and the call just tells where it stands.
  if (lua_type(L, 1) == LUA_TNUMBER) {
    long n = 0;
    if (!arg_integer(L, 1, n) || !reg.select(static_cast<int>(n)))
      return bad(s, "area: obszary robocze mają numery od 1 do 32767.");
  } else if (is_text(L, 1)) {
    if (!reg.select(lua_text(L, 1))) return layer_failed(s);
  } else if (given(L, 1)) {
    return bad(s, "area: podaj alias albo numer obszaru.");
  }
  lua_pushinteger(L, reg.current_area());
  table* t = reg.current();
  if (t)
    lua_pushlstring(L, t->alias().data(), t->alias().size());
  else
    lua_pushnil(L);
  // Two results, the area number and the alias, with nil for the alias when the area is empty. A
  // line that is just area() therefore prints two values.
  return 2;
}

int l_close(lua_State* L, command_session& s) {
  table_registry& reg = s.rt().tables();
  if (given(L, 1)) {
    std::string alias;
    if (!arg_text(L, 1, alias)) return bad(s, "close: podaj alias.");
    if (!reg.close(alias)) {
      s.fail_with({table_err::alias_missing, "Alias '" + alias + "' nie istnieje.", false});
      return -1;
    }
  } else {
    // Without an alias the current area is closed, and an empty one is not treated as an error.
    reg.close(reg.current_area());
  }
  return 0;
}

int l_closeall(lua_State*, command_session& s) {
  s.rt().tables().close_all();
  return 0;
}

// A move of the current table: its answer, or the failure it reported.
template <class F>
int move(lua_State* L, command_session& s, F f) {
  // Three outcomes are kept apart: no table is a failure, a reported error is a failure, and a
  // plain false goes back to Lua as an answer that the line can test.
  table* t = current_table(s);
  if (!t) return no_table(s);
  watch w(s);
  bool ok = f(*t);
  if (w.reported()) return layer_failed(s);
  lua_pushboolean(L, ok ? 1 : 0);
  return 1;
}

int l_top(lua_State* L, command_session& s) {
  return move(L, s, [](table& t) { return t.go_top(); });
}
int l_bottom(lua_State* L, command_session& s) {
  return move(L, s, [](table& t) { return t.go_bottom(); });
}
int l_go(lua_State* L, command_session& s) {
  long n = 0;
  if (!arg_integer(L, 1, n)) return bad(s, "go: podaj numer rekordu.");
  return move(L, s, [n](table& t) { return t.go_to(n); });
}
int l_skip(lua_State* L, command_session& s) {
  // Moves one record on by default; the sign of the number is handed to the table as given.
  long n = 1;
  if (given(L, 1) && !arg_integer(L, 1, n)) return bad(s, "skip: podaj liczbę rekordów.");
  return move(L, s, [n](table& t) { return t.skip(n); });
}
int l_seek(lua_State* L, command_session& s) {
  std::string key;
  if (!arg_text(L, 1, key)) return bad(s, "seek: podaj szukany klucz.");
  return move(L, s, [&key](table& t) { return t.seek(key); });
}
int l_order(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  if (given(L, 1)) {
    std::string name;
    if (!arg_text(L, 1, name)) return bad(s, "order: podaj nazwę porządku.");
    watch w(s);
    // The text "0" goes to the overload that takes a number, other text to the one that takes a
    // name. Since arg_text accepts numbers, order(0) and order("0") do the same. Unlike in move, a
    // plain false is a failure here too.
    bool ok = name == "0" ? t->set_order(0) : t->set_order(name);
    if (w.reported() || !ok) return layer_failed(s);
  }
  // Read after the change, so the result names the order now in force; without an argument the
  // command only asks.
  std::string now = t->order_name();
  lua_pushlstring(L, now.data(), now.size());
  return 1;
}
int l_eof(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  lua_pushboolean(L, t->eof() ? 1 : 0);
  return 1;
}
int l_recno(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  lua_pushinteger(L, t->recno());
  return 1;
}
int l_reccount(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  watch w(s);
  // A count cannot itself say that it failed, so the watch decides whether the number may be used.
  long n = t->reccount();
  if (w.reported()) return layer_failed(s);
  lua_pushinteger(L, n);
  return 1;
}

// The user table's stored passwords never reach the log: an older installation may still
// hold one in clear until that user signs in again, and even a hash is nothing to show.
bool secret_field(std::string_view name) {
  // Blanks and letter case are set aside before comparing, so "PASWORD " matches as well.
  std::string n(trim(name));
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n == "pasword" || n == "wis_pass";
}
// The mask has a fixed length, so it tells nothing about the length of the stored text.
const std::string hidden_value = "********";

// A blank field is passed on as it is, which still shows that nothing is stored there. Both
// l_field and l_sql send their values through here.
void push_field(lua_State* L, std::string_view name, const scalar& v) {
  const auto* text = std::get_if<std::string>(&v);
  if (secret_field(name) && text && !trim(*text).empty())
    push_scalar(L, scalar(hidden_value));
  else
    push_scalar(L, v);
}

int l_field(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  std::string name;
  if (!arg_text(L, 1, name)) return bad(s, "field: podaj nazwę pola.");
  watch w(s);
  // v refers to storage the table owns, so it is pushed before anything else is done with the
  // table, and only after the watch has shown that the read succeeded.
  const scalar& v = t->get(name);
  if (w.reported()) return layer_failed(s);
  push_field(L, name, v);
  return 1;
}

// The value given for a field, in the field's own kind where the text says a date.
bool field_value(lua_State* L, int i, const table& t, const std::string& field, scalar& out) {
  if (!to_scalar(L, i, out)) return false;
  // A name the structure does not know gives a negative index; the value then stays as typed, and
  // the table's own call gets to judge the name.
  int f = t.structure().field_index(field);
  if (f >= 0)
    out = shaped_like(blank_of(t.structure().fields[static_cast<std::size_t>(f)].type),
                      std::move(out));
  return true;
}

// The index must be absolute, since lua_next keeps a key and a value on top of the stack; both
// callers pass 1. Pairs arrive in Lua's traversal order, which need not be the order typed.
bool table_values(lua_State* L, int i, const table& t, field_values& out) {
  lua_pushnil(L);
  while (lua_next(L, i) != 0) {
    // A list such as {1, 2} has number keys and is refused. Before returning, key and value are
    // both popped, as the loop is left for good.
    if (lua_type(L, -2) != LUA_TSTRING) {
      lua_pop(L, 2);
      return false;
    }
    std::string name = lua_text(L, -2);
    scalar v;
    if (!field_value(L, -1, t, name, v)) {
      lua_pop(L, 2);
      return false;
    }
    out.emplace_back(std::move(name), std::move(v));
    lua_pop(L, 1);
  }
  return true;
}

int l_replace(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  field_values values;
  if (lua_type(L, 1) == LUA_TTABLE) {
    if (!table_values(L, 1, *t, values))
      return bad(s, "replace: podaj {pole = wartość, ...} z tekstami, liczbami, true/false.");
  } else {
    std::string name;
    scalar v;
    if (!arg_text(L, 1, name) || !field_value(L, 2, *t, name, v))
      return bad(s, "replace: podaj pole i wartość albo {pole = wartość, ...}.");
    values.emplace_back(std::move(name), std::move(v));
  }
  watch w(s);
  // The fields go to the table in one call, so replace{a=1, b=2} is a single operation and not
  // two. A plain false counts as failure, not as an answer.
  bool ok = t->replace(values);
  if (w.reported() || !ok) return layer_failed(s);
  lua_pushboolean(L, 1);
  return 1;
}

int l_append(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  field_values values;
  if (given(L, 1) && (lua_type(L, 1) != LUA_TTABLE || !table_values(L, 1, *t, values)))
    return bad(s, "append: podaj {pole = wartość, ...} albo nic.");
  watch w(s);
  // No argument and an empty table {} both add a blank record. The result is the number of the
  // record the table stands on afterwards.
  bool ok = values.empty() ? t->append_blank() : t->append(values);
  if (w.reported() || !ok) return layer_failed(s);
  lua_pushinteger(L, t->recno());
  return 1;
}

int l_delete(lua_State* L, command_session& s) {
  return move(L, s, [](table& t) { return t.delete_record(); });
}
int l_lock(lua_State* L, command_session& s) {
  return move(L, s, [](table& t) { return t.lock_record(); });
}
int l_unlock(lua_State*, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  t->unlock();
  return 0;
}

// The form browse uses, apart from describe: text without its trailing blanks, logicals as .T. and
// .F., and nothing at all for an empty value.
std::string shown(const scalar& v) {
  if (const auto* t = std::get_if<std::string>(&v)) return std::string(rtrim(*t));
  if (const auto* d = std::get_if<double>(&v)) {
    std::string t = fixed_text(*d, 6);
    // Strips the zeros after the point and then the point: 12.500000 becomes "12.5", 100.000000
    // becomes "100". The zeros before the point stay, because the loop stops once the point is
    // gone.
    while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
      bool point = t.back() == '.';
      t.pop_back();
      if (point) break;
    }
    return t;
  }
  if (const auto* b = std::get_if<bool>(&v)) return *b ? ".T." : ".F.";
  if (const auto* dt = std::get_if<date>(&v)) return std::string(rtrim(dtoc(*dt)));
  if (const auto* tt = std::get_if<datetime>(&v)) return std::string(rtrim(ttoc(*tt)));
  return "";
}

int l_browse(lua_State* L, command_session& s) {
  table* t = current_table(s);
  if (!t) return no_table(s);
  long n = 10;
  if (given(L, 1) && !arg_integer(L, 1, n)) return bad(s, "browse: podaj liczbę rekordów.");
  watch w(s);
  // Remembers the record so that browsing does not move the table for later commands; 0 means it
  // stood at the end, with no record to return to. Standing on record 5 of 12, browse(3) prints 5,
  // 6 and 7, goes back to 5 and returns 3.
  long start = t->eof() ? 0 : t->recno();
  long listed = 0;
  const auto& fields = t->structure().fields;
  // A count of zero or less lists nothing, and the end of the table stops the loop early, so
  // listed may be less than n.
  for (; listed < n && !t->eof(); ++listed) {
    std::string line = std::to_string(t->recno()) + ":";
    for (std::size_t f = 0; f < fields.size(); ++f)
      line += (f ? " | " : " ") + fields[f].name + "=" +
              (secret_field(fields[f].name) && !shown(t->get(static_cast<int>(f))).empty()
                   ? hidden_value
                   : shown(t->get(static_cast<int>(f))));
    s.print(line);
    t->skip(1);
    // Tested in each round, so that a failing skip cannot keep the loop printing.
    if (w.reported()) return layer_failed(s);
  }
  if (t->eof()) s.print("(koniec tabeli " + t->alias() + ")");
  if (start > 0) t->go_to(start);
  if (w.reported()) return layer_failed(s);
  lua_pushinteger(L, listed);
  return 1;
}

int l_sql(lua_State* L, command_session& s) {
  std::string text;
  // Only real text will do: a number, which arg_text would accept, is refused.
  if (!is_text(L, 1)) return bad(s, "sql: podaj polecenie SQL jako tekst.");
  text = lua_text(L, 1);
  std::vector<scalar> params;
  // The arguments after the SQL text become parameters in the order given. A nil among them counts
  // and is passed as the empty value.
  for (int i = 2; i <= lua_gettop(L); ++i) {
    scalar v;
    if (!to_scalar(L, i, v)) return bad(s, "sql: parametry to teksty, liczby albo true/false.");
    params.push_back(std::move(v));
  }
  std::string db = s.rt().tables().current_database();
  if (db.empty()) {
    s.fail_with({table_err::alias_missing,
                 "Nie ma otwartej bazy danych: otwórz ją poleceniem opendb(\"nazwa\").", false});
    return -1;
  }
  query_result r;
  if (!query_database(s.rt(), db, text, params, r)) return layer_failed(s);
  lua_createtable(L, static_cast<int>(r.rows.size()), 0);
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    lua_createtable(L, 0, static_cast<int>(r.columns.size()));
    // Each row is keyed by column name. When two columns bear the same name the later value
    // replaces the earlier, and both columns of the printed list show it. An empty value becomes
    // nil, which leaves the key out of the row.
    for (std::size_t c = 0; c < r.columns.size(); ++c) {
      push_field(L, r.columns[c], r.rows[i][c]);
      lua_setfield(L, -2, r.columns[c].c_str());
    }
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  // The names sit in a metatable so that the result itself holds nothing but rows: its length is
  // the row count, and a loop over it meets no extra key. print_rows looks for this same "columns"
  // entry.
  lua_createtable(L, 0, 1);
  lua_createtable(L, static_cast<int>(r.columns.size()), 0);
  for (std::size_t c = 0; c < r.columns.size(); ++c) {
    lua_pushlstring(L, r.columns[c].data(), r.columns[c].size());
    lua_rawseti(L, -2, static_cast<lua_Integer>(c + 1));
  }
  lua_setfield(L, -2, "columns");
  lua_setmetatable(L, -2);
  return 1;
}

int l_message(lua_State* L, command_session& s) {
  std::string text, title;
  if (!arg_text(L, 1, text)) return bad(s, "message: podaj tekst.");
  if (given(L, 2) && !arg_text(L, 2, title)) return bad(s, "message: tytuł to tekst.");
  s.rt().ui().show_message({text, title, buttons::ok, icon::information, 0});
  return 0;
}

// One row per command: the global name a line uses and its wrapped body. The constructor registers
// what stands in the table, so a new command needs its body and a row here.
struct binding_entry {
  const char* name;
  lua_CFunction f;
};

const binding_entry bindings[] = {
    {"print", bound<l_print>},   {"get", bound<l_get>},         {"set", bound<l_set>},
    {"vars", bound<l_vars>},     {"opendb", bound<l_opendb>},   {"use", bound<l_use>},
    {"area", bound<l_area>},     {"close", bound<l_close>},     {"closeall", bound<l_closeall>},
    {"top", bound<l_top>},       {"bottom", bound<l_bottom>},   {"go", bound<l_go>},
    {"skip", bound<l_skip>},     {"seek", bound<l_seek>},       {"order", bound<l_order>},
    {"eof", bound<l_eof>},       {"recno", bound<l_recno>},     {"reccount", bound<l_reccount>},
    {"field", bound<l_field>},   {"replace", bound<l_replace>}, {"append", bound<l_append>},
    {"delete", bound<l_delete>}, {"lock", bound<l_lock>},       {"unlock", bound<l_unlock>},
    {"browse", bound<l_browse>}, {"sql", bound<l_sql>},         {"message", bound<l_message>},
};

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

// The closures hold the address of this object, so a session must stay where it was built for as
// long as its Lua state lives. Globals a line sets stay in that state and are there for the next
// line.
command_session::command_session(runtime& rt, std::function<void(std::string)> log)
    : rt_(rt), log_(std::move(log)) {
  L_ = luaL_newstate();
  if (!L_) throw std::bad_alloc();
  open_limited_library(L_);
  for (const auto& b : bindings) {
    lua_pushlightuserdata(L_, this);
    lua_pushcclosure(L_, b.f, 1);
    lua_setglobal(L_, b.name);
  }
}

command_session::~command_session() {
  if (L_) lua_close(L_);
}

// The log line is written first, while the text is still whole, since the raise moves it away.
// With to_handler false the failure is only logged, because the handler has seen it already.
void command_session::report(int number, std::string text, std::string_view line, bool to_handler) {
  log_("Błąd " + std::to_string(number) + ": " + text);
  if (to_handler) rt_.raise({number, std::move(text), std::string(line), "COMM_LINE", 1});
}

bool command_session::execute(std::string_view line) {
  // Cleared for each line, so that a failure of the previous one cannot be taken for this one's.
  failure_ = {};
  reported_ = false;
  lua_settop(L_, 0);
  // An expression prints its values; anything else runs as a statement.
  std::string as_expression = "return " + std::string(line);
  bool expression =
      luaL_loadbufferx(L_, as_expression.data(), as_expression.size(), "=wiersz", "t") == LUA_OK;
  if (!expression) {
    lua_settop(L_, 0);
    // The message reported is the one from this second attempt, which saw the line exactly as
    // typed. The mode "t" accepts source text only, and "=wiersz" is the name Lua puts into its
    // messages.
    if (luaL_loadbufferx(L_, line.data(), line.size(), "=wiersz", "t") != LUA_OK) {
      std::string why = lua_text(L_, -1);
      lua_settop(L_, 0);
      report(command_err::syntax, why, line, true);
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
    // Our marker means that a binding left the details in failure_. Any other value comes from Lua
    // itself: a runtime error or error("x") brings its text, error({}) gets the general one.
    bool ours = lua_touserdata(L_, -1) == stop_value();
    failure f = ours ? failure_
                     : failure{command_err::failed,
                               lua_type(L_, -1) == LUA_TSTRING ? lua_text(L_, -1)
                                                               : std::string("błąd polecenia"),
                               false};
    lua_settop(L_, 0);
    // Runs after the handler has been put back, so this raise is not noted as one of the table
    // layer's. A failure the layer reported is only logged.
    report(f.number, f.text, line, !f.reported);
    return false;
  }
  // The values are shown under protection too: showing them may run out of memory.
  int results = lua_gettop(L_);
  if (results > 0) {
    lua_pushlightuserdata(L_, this);
    // The function is pushed last but must lie below its arguments for lua_pcall, so the insert
    // turns v1, v2, show into show, v1, v2. The session goes in as upvalue just as for the
    // registered commands.
    lua_pushcclosure(L_, bound<l_show>, 1);
    lua_insert(L_, 1);
    if (lua_pcall(L_, results, 0, 0) != LUA_OK) {
      // The marker is not a string; in that case the text waits in failure_, where bound put it.
      std::string why = lua_type(L_, -1) == LUA_TSTRING ? lua_text(L_, -1) : failure_.text;
      lua_settop(L_, 0);
      report(command_err::failed, why, line, true);
      return false;
    }
  }
  lua_settop(L_, 0);
  return true;
}

}  // namespace hlv
