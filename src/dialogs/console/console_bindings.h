// The commands of the service console, as a command_session binds them into its interpreter.
// The commands a service person has:
//
//   get(name[, row[, col]])          a named variable (an array as a list of rows)
//   set(name, value[, row[, col]])   sets it; a date variable takes "yyyy.mm.dd"
//   vars([prefix])                   the variables whose names begin with prefix, to the log
//   opendb(name)                     opens a database, which becomes the current one
//   use(table[, alias[, "E"]])       opens a table (shared, "E" exclusively) into the lowest
//                                    free work area and selects it
//   area([alias or number])          selects a work area; the current one's number and alias
//   close([alias]) closeall()        closes one table (the current one) / every table
//   top() bottom() go(n) skip([n]) seek(key) order(name)   moves in the current table
//   eof() recno() reccount() field(name)
//   replace(field, value) replace{field = value, ...} append([{...}]) delete() lock() unlock()
//   browse([n])                      n records from the current one (10), to the log
//   sql(statement, ...)              a reading SQL statement on the current database, the
//                                    values after it bound to its ? parameters
//   message(text[, title])           a message box
//   print(...)                       to the log
//
// The commands on tables and the database are in table_bindings, the others here.
#pragma once

#include "dialogs/console/command_session.h"

struct lua_State;

namespace hlv::console {

// Makes every command a global of L, bound to s.
void install_bindings(lua_State* L, command_session& s);

// Pushes the function that shows the values of a line that is an expression in the log.
void push_show_values(lua_State* L, command_session& s);

}  // namespace hlv::console
