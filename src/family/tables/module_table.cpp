/*
 * Opens, creates and locks the tables that a module's dialogs work with, through the runtime's
 * table registry. Opening takes a free work area, compares the fields with those wanted and gives
 * the caller back its own area. Creating makes the database first when the module names one.
 */
#include "family/tables/module_table.h"

#include <chrono>
#include <thread>

#include "family/core/helpers.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

std::string database_of(const runtime& rt) {
  return std::string(trim(rt.vars().text("glob_sys")));
}

bool has_fields(const table& t, const table_structure& want) {
  // Names and types must match; widths and further fields are not compared.
  for (const field_def& f : want.fields) {
    int i = t.structure().field_index(f.name);
    if (i < 0 || t.structure().fields[static_cast<std::size_t>(i)].type != f.type) return false;
  }
  return true;
}

}  // namespace

table_structure module_structure(std::string_view fields, const std::vector<order_def>& orders) {
  return make_structure(fields, orders).value_or(table_structure{});
}

table* open_module_table(runtime& rt, std::string_view name, std::string_view alias,
                         const table_structure& want) {
  auto& reg = rt.tables();
  if (table* t = reg.find(alias)) return t;
  if (!reg.table_exists(name)) return nullptr;
  int before = reg.current_area();
  reg.select_free();
  table* t = OPEN_DBC(rt, database_of(rt), name, "S", alias) ? reg.find(alias) : nullptr;
  if (t && !has_fields(*t, want)) {
    reg.close(alias);
    t = nullptr;
  }
  // Reached after success and failure alike, so the caller's area is current again either way.
  reg.select(before);
  return t;
}

bool create_module_table(runtime& rt, std::string_view name, const table_structure& s) {
  if (rt.tables().table_exists(name)) return true;
  std::string db = database_of(rt);
  if (!db.empty() && !create_database(rt, db)) return false;
  return create_table(rt, name, s, db);
}

bool lock_within(table& t, lock_scope scope, int patience_ms) {
  constexpr int step_ms = 50;
  // The default 3000 ms gives 61 tries with 60 pauses between them; a patience of 0 tries once.
  for (int waited = 0;; waited += step_ms) {
    if (scope == lock_scope::whole_table ? t.lock_table() : t.lock_record()) return true;
    if (waited >= patience_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
  }
}

}  // namespace hlv
