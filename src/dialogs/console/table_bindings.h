// The console's commands on tables and the database (the list is in console_bindings.h).
#pragma once

#include "dialogs/console/command_session.h"

struct lua_State;

namespace hlv::console {

// Makes the commands on tables globals of L, bound to s.
void install_table_bindings(lua_State* L, command_session& s);

}  // namespace hlv::console
