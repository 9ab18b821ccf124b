// The supplier table dst of a module, as the supplier register reads it: its structure, its
// creation and opening it under DST.
#pragma once

#include <string_view>

#include "family/core/runtime.h"
#include "family/tables/table.h"
#include "family/tables/table_structure.h"

namespace hlv {

inline constexpr const char* dst_alias = "DST";
inline constexpr const char* dst_name = "dst";

// The fields the register shows and the order by code (order 1, STR(kod,6)).
table_structure dst_structure();
// Creates the empty table in the current folder, in the module's database `database`
// (created too when missing).
bool create_dst(runtime& rt, std::string_view database);

// The supplier table, opened when it is not open yet: the table dst of the module's database
// (glob_sys), shared, under DST, into a free work area so that the caller's current table
// stays open. Nothing when it cannot be had or lacks a field the register shows (then it is
// closed again).
table* open_dst(runtime& rt);

// The removal behind the register's button as the family's modules do it: "A" in stat_acc
// marks the current supplier removed, a removed one is restored; written under the record's
// lock. False when there is no current supplier or the write failed (the error handler has
// had the failure, another workstation's lock among them).
bool toggle_removed(runtime& rt);

}  // namespace hlv
