/*
 * Carries out the console's commands on databases and tables: opening, moving, reading, changing,
 * listing and querying. They share the registry's state, so a table command acts on the current
 * work area and sql on the current database. A typical binding fetches the current table, converts
 * its arguments, makes a watch and calls the table layer. A report noticed by the watch stops the
 * command through layer_failed, while a plain answer goes back to Lua. Values to be written are
 * first fitted to the kind of their field.
 */
#include "dialogs/console/table_bindings.h"

#include <cctype>

#include "dialogs/console/binding_support.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/database_query.h"
#include "family/tables/table_errors.h"
#include "family/tables/table_registry.h"

namespace hlv::console {

namespace {

// Gives shaped_like a sample of the field's kind. Only dates and date-times need one; for other
// types the value given passes through as it is.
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

table* current_table(command_session& s) {
  return s.rt().tables().current();
}

// The handler has not been told of this failure yet, so it is recorded as unreported and execute
// passes it on; -1 makes bound raise the stop.
int no_table(command_session& s) {
  s.fail_with({table_err::no_table, "W bieżącym obszarze roboczym nie ma otwartej tabeli."});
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
  // Only E, in either case and with blanks around it allowed, opens exclusively: "e " does, while
  // "S", "X" or no mode at all open shared.
  req.mode = trim(mode) == "E" || trim(mode) == "e" ? open_mode::exclusive : open_mode::shared;
  req.alias = std::string(trim(alias));
  table_registry& reg = s.rt().tables();
  table* t = reg.open(name, req);
  if (!t) return layer_failed(s);
  reg.select(t->area());
  // On its first record, as a table opened to be looked at is.
  watch w(s);
  // Only a reported error counts, not the answer of go_top. After one, the table stays open and
  // selected though the command fails.
  t->go_top();
  if (w.reported()) return layer_failed(s);
  lua_pushinteger(L, t->area());
  return 1;
}

int l_area(lua_State* L, command_session& s) {
  table_registry& reg = s.rt().tables();
  // The Lua type decides, not the look of the value: area(3) selects area 3, area("3") the alias
  // 3. Without an argument the selection stays as it is.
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
  return 2;
}

int l_close(lua_State* L, command_session& s) {
  table_registry& reg = s.rt().tables();
  if (given(L, 1)) {
    std::string alias;
    if (!arg_text(L, 1, alias)) return bad(s, "close: podaj alias.");
    if (!reg.close(alias)) {
      // The failure is made here and left unreported, so that execute tells the handler about it.
      s.fail_with({table_err::alias_missing, "Alias '" + alias + "' nie istnieje."});
      return -1;
    }
  } else {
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
  table* t = current_table(s);
  if (!t) return no_table(s);
  // Must be made before f runs, since it remembers the count of reports so far. If the count goes
  // from 3 to 4, f reported an error and the command stops; if it stays 3, a false from f is a
  // plain no and is returned.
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
    // The text "0" selects order number 0, anything else is taken as a name. Unlike in move, a
    // false answer stops the command even without a report.
    bool ok = name == "0" ? t->set_order(0) : t->set_order(name);
    if (w.reported() || !ok) return layer_failed(s);
  }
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
  // A number cannot say that counting failed, so the watch has to.
  long n = t->reccount();
  if (w.reported()) return layer_failed(s);
  lua_pushinteger(L, n);
  return 1;
}

// The user table's stored passwords never reach the log: an older installation may still
// hold one in clear until that user signs in again, and even a hash is nothing to show.
bool secret_field(std::string_view name) {
  // The name is compared trimmed and in lower case. The cast to unsigned char is needed because
  // std::tolower is undefined for negative values, which letters beyond ASCII can give.
  std::string n(trim(name));
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n == "pasword" || n == "wis_pass";
}
const std::string hidden_value = "********";

// A blank text is pushed unmasked, which still shows that nothing is stored there.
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
  const scalar& v = t->get(name);
  if (w.reported()) return layer_failed(s);
  push_field(L, name, v);
  return 1;
}

// The value given for a field, in the field's own kind where the text says a date.
bool field_value(lua_State* L, int i, const table& t, const std::string& field, scalar& out) {
  if (!to_scalar(L, i, out)) return false;
  // A field the table does not have gives a negative index; its value is then passed on unshaped
  // and the name is left for the table layer to judge.
  int f = t.structure().field_index(field);
  if (f >= 0)
    out = shaped_like(blank_of(t.structure().fields[static_cast<std::size_t>(f)].type),
                      std::move(out));
  return true;
}

// i must be an absolute index, because the loop pushes onto the stack; both callers pass 1. On
// false, out may hold some of the entries, and the callers drop them by stopping. An entry written
// as field = nil does not exist in a Lua table, so it is not among the values.
bool table_values(lua_State* L, int i, const table& t, field_values& out) {
  lua_pushnil(L);
  while (lua_next(L, i) != 0) {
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
    // Drops the value and leaves the key, from which lua_next goes on.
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
  // append() and append({}) both add a blank record.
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

std::string shown(const scalar& v) {
  if (const auto* t = std::get_if<std::string>(&v)) return std::string(rtrim(*t));
  if (const auto* d = std::get_if<double>(&v)) {
    std::string t = fixed_text(*d, 6);
    // Strips the zeros after the decimal point and then the point itself: 12.500000 becomes 12.5
    // and 100.000000 becomes 100. The zeros of 100 stay, because stripping ends with the point.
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
  // 0 marks a table already at its end, with no record to return to.
  long start = t->eof() ? 0 : t->recno();
  long listed = 0;
  const auto& fields = t->structure().fields;
  // Ends after n records or at the end of the table, whichever comes first. With 10 asked for and
  // three records left, three are listed, the end line follows, the table goes back to where it
  // started and the result is 3.
  for (; listed < n && !t->eof(); ++listed) {
    std::string line = std::to_string(t->recno()) + ":";
    for (std::size_t f = 0; f < fields.size(); ++f)
      line += (f ? " | " : " ") + fields[f].name + "=" +
              (secret_field(fields[f].name) && !shown(t->get(static_cast<int>(f))).empty()
                   ? hidden_value
                   : shown(t->get(static_cast<int>(f))));
    s.print(line);
    t->skip(1);
    // The watch dates from before the loop, so an error while reading the fields is caught here as
    // well as one from skip.
    if (w.reported()) return layer_failed(s);
  }
  // Has to be asked before go_to, which moves the table off its end.
  if (t->eof()) s.print("(koniec tabeli " + t->alias() + ")");
  if (start > 0) t->go_to(start);
  if (w.reported()) return layer_failed(s);
  lua_pushinteger(L, listed);
  return 1;
}

int l_sql(lua_State* L, command_session& s) {
  std::string text;
  if (!is_text(L, 1)) return bad(s, "sql: podaj polecenie SQL jako tekst.");
  text = lua_text(L, 1);
  std::vector<scalar> params;
  // Argument 2 becomes the first parameter, argument 3 the second, and so on.
  for (int i = 2; i <= lua_gettop(L); ++i) {
    scalar v;
    if (!to_scalar(L, i, v)) return bad(s, "sql: parametry to teksty, liczby albo true/false.");
    params.push_back(std::move(v));
  }
  std::string db = s.rt().tables().current_database();
  if (db.empty()) {
    s.fail_with({table_err::alias_missing,
                 "Nie ma otwartej bazy danych: otwórz ją poleceniem opendb(\"nazwa\")."});
    return -1;
  }
  query_result r;
  if (!query_database(s.rt(), db, text, params, r)) return layer_failed(s);
  lua_createtable(L, static_cast<int>(r.rows.size()), 0);
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    lua_createtable(L, 0, static_cast<int>(r.columns.size()));
    for (std::size_t c = 0; c < r.columns.size(); ++c) {
      push_field(L, r.columns[c], r.rows[i][c]);
      lua_setfield(L, -2, r.columns[c].c_str());
    }
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  // The column order goes into a metatable, since the keys of a row have none. print_rows reads it
  // there under the same name "columns", and a result without rows still prints its heading and a
  // count of 0.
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

const binding bindings[] = {
    {"opendb", bound<l_opendb>},     {"use", bound<l_use>},
    {"area", bound<l_area>},         {"close", bound<l_close>},
    {"closeall", bound<l_closeall>}, {"top", bound<l_top>},
    {"bottom", bound<l_bottom>},     {"go", bound<l_go>},
    {"skip", bound<l_skip>},         {"seek", bound<l_seek>},
    {"order", bound<l_order>},       {"eof", bound<l_eof>},
    {"recno", bound<l_recno>},       {"reccount", bound<l_reccount>},
    {"field", bound<l_field>},       {"replace", bound<l_replace>},
    {"append", bound<l_append>},     {"delete", bound<l_delete>},
    {"lock", bound<l_lock>},         {"unlock", bound<l_unlock>},
    {"browse", bound<l_browse>},     {"sql", bound<l_sql>},
};

}  // namespace

// The closures keep the address of s, so the session must live as long as the interpreter; it owns
// the interpreter and closes it in its destructor.
void install_table_bindings(lua_State* L, command_session& s) {
  install(L, s, bindings);
}

}  // namespace hlv::console
