// The module's user table kody: its structure, the module roles that decide which of its
// fields a module uses, opening it under KODY and finding a user by identifier.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/tables/table.h"
#include "family/tables/table_structure.h"

namespace hlv {

inline constexpr const char* kody_alias = "KODY";
inline constexpr const char* kody_name = "kody";

// The fields and the order by identifier (order 1).
table_structure kody_structure();
// Creates the empty table in the current folder, in the module's database `database`
// (created too when missing): what the structure check of a family program does.
bool create_kody(runtime& rt, std::string_view database);

// The roles of the family's modules, by the running module's system code glob_sys.
enum class module_role { other, staff, workshop, warehouse, sales, invoicing, trade, cash_desk };
module_role role_of(const runtime& rt);
std::string module_code(const runtime& rt);  // glob_sys without the blanks around it

// Which of the per-module fields the role uses.
bool uses_stock(module_role r);       // serwis, rabat_t, rabat_u, lang, wis_user, wis_pass
bool uses_warehouses(module_role r);  // magazyn
bool uses_catalogues(module_role r);  // katalog, edited in the warehouse box
bool uses_location(module_role r);    // lokal
inline bool uses_post_share(module_role r) {
  return r == module_role::staff;
}
inline bool uses_advisor(module_role r) {
  return r == module_role::workshop;
}
inline bool uses_distinguisher(module_role r) {
  return r == module_role::cash_desk;
}

// The open user table, or nothing.
table* kody_table(runtime& rt);
// The user table, opened when it is not open yet: the database of the module code, the
// table kody of the current folder, shared, under KODY. Opens into a free work area so that
// the caller's current table stays open. Nothing when it cannot be had or lacks a field the
// dialogs use (then it is closed again).
table* open_kody(runtime& rt);

// An identifier as the table keeps it: upper case, no blanks around, padded to 4.
std::string kody_key(std::string_view typed);
// Moves the table to the user of that identifier; false (and the table at its end) when
// there is none or the identifier is empty.
bool find_user(table& t, std::string_view typed);

// Whether the user's rights block him.
bool blocked(const table& t);

// While it lives, a write that meets another workstation's lock on the user record or table
// is tried again for up to `patience_ms`, so that users signing in at the same moment all get
// their writes; what remains is reported to the handler that was in force.
class lock_patience {
 public:
  explicit lock_patience(runtime& rt, int patience_ms = 3000);
  ~lock_patience();
  lock_patience(const lock_patience&) = delete;
  lock_patience& operator=(const lock_patience&) = delete;

 private:
  runtime& rt_;
  error_handler before_;
  int waited_ms_ = 0;
};

}  // namespace hlv
