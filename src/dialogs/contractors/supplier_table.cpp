#include "dialogs/contractors/supplier_table.h"

#include <string>

#include "family/core/helpers.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"

namespace hlv {

table_structure dst_structure() {
  return make_structure(
             "kod N(6), nazwa C(20), nazwa_1 C(50), nazwa_2 C(50), kod_poczt C(6), "
             "miasto C(30), adres C(40), inf_dod M, nip C(15), tel C(20), fax C(20), "
             "stat_acc C(1)",
             {{"kod", "STR(kod,6)"}})
      .value_or(table_structure{});
}

bool create_dst(runtime& rt, std::string_view database) {
  if (!database.empty() && !create_database(rt, database)) return false;
  return create_table(rt, dst_name, dst_structure(), database);
}

table* open_dst(runtime& rt) {
  auto& reg = rt.tables();
  if (table* t = reg.find(dst_alias)) return t;
  const int before = reg.current_area();
  reg.select_free();
  const bool opened = OPEN_DBC(rt, trim(rt.vars().text("glob_sys")), dst_name, "S", dst_alias);
  table* t = opened ? reg.find(dst_alias) : nullptr;
  // A table of that name that lacks a field the register shows is no supplier table.
  if (t && !t->structure().has_fields_of(dst_structure())) {
    reg.close(dst_alias);
    t = nullptr;
  }
  if (t) t->set_order(1);
  reg.select(before);
  return t;
}

bool toggle_removed(runtime& rt) {
  table* t = rt.tables().find(dst_alias);
  if (!t || t->eof()) return false;
  // The write takes the record's lock for itself and gives it back; another workstation's
  // lock goes to the error handler.
  return t->replace("stat_acc", std::string(trim(t->text("stat_acc")) == "A" ? " " : "A"));
}

}  // namespace hlv
