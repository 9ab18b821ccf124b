// A table of the running module's database as the family's dialogs take it: opened shared
// under its alias into a free work area, so that the caller's current table stays current,
// and refused when it lacks a field the dialog uses.
#pragma once

#include <string_view>
#include <vector>

#include "family/core/runtime.h"
#include "family/tables/table.h"
#include "family/tables/table_structure.h"

namespace hlv {

// The structure of a module's table from its field list and orders, as the family declares
// them in the code (an error there leaves the structure empty, and the table is not made).
table_structure module_structure(std::string_view fields, const std::vector<order_def>& orders);

// The table open under `alias`, else the table `name` of the current folder opened from the
// module's database (glob_sys). Nothing when it cannot be opened or lacks a field of `want`
// with its type (then it is closed again).
table* open_module_table(runtime& rt, std::string_view name, std::string_view alias,
                         const table_structure& want);

// Creates the empty table in the current folder, in the module's database (created when
// missing), unless the file exists already.
bool create_module_table(runtime& rt, std::string_view name, const table_structure& s);

// The current record's lock (or the whole table's), tried again for up to `patience_ms`:
// another workstation holds it only for the moment of its own write.
enum class lock_scope { one_record, whole_table };
bool lock_within(table& t, lock_scope scope, int patience_ms = 3000);

}  // namespace hlv
