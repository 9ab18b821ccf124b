#include "dialogs/signin/user_table.h"

#include <chrono>
#include <thread>

#include "dialogs/signin/password.h"
#include "family/core/helpers.h"
#include "family/tables/table_access.h"
#include "family/tables/table_errors.h"
#include "family/tables/table_registry.h"
#include "family/text/letter_case.h"

namespace hlv {

table_structure kody_structure() {
  return make_structure(
             "kod C(4), imie C(25), nazwisko C(25), pasword C(" + std::to_string(password_width) +
                 "), acc_mod C(15), kasa N(2), nr_prac N(6), nr_dor N(6), etat N(3), info M, "
                 "serwis C(8), magazyn C(200), katalog C(200), rabat_t N(5,1), "
                 "rabat_u N(5,1), folder C(200), lang C(2), lokal C(3), fak_dop C(3), "
                 "log_in T, wis_user C(30), wis_pass C(30)",
             {{"kod", "kod"}})
      .value_or(table_structure{});
}

bool create_kody(runtime& rt, std::string_view database) {
  // An empty database name skips this step and goes straight to the table.
  if (!database.empty() && !create_database(rt, database)) return false;
  return create_table(rt, kody_name, kody_structure(), database);
}

std::string module_code(const runtime& rt) {
  return std::string(trim(rt.vars().text("glob_sys")));
}

// The code is compared without regard to letter case. An unknown or empty one gives other, a role
// to which all the uses_ questions answer no.
module_role role_of(const runtime& rt) {
  std::string code = upper_1250(module_code(rt));
  if (code == "ZLT") return module_role::staff;
  if (code == "WKS") return module_role::workshop;
  if (code == "SKL") return module_role::warehouse;
  if (code == "DLR") return module_role::sales;
  if (code == "QRB") return module_role::invoicing;
  if (code == "HDX") return module_role::trade;
  if (code == "MNX") return module_role::cash_desk;
  return module_role::other;
}

bool uses_stock(module_role r) {
  return r == module_role::warehouse || r == module_role::workshop;
}
bool uses_warehouses(module_role r) {
  return uses_stock(r) || r == module_role::sales;
}
bool uses_catalogues(module_role r) {
  return r == module_role::invoicing || r == module_role::trade;
}
bool uses_location(module_role r) {
  return r == module_role::sales;
}

table* kody_table(runtime& rt) {
  return rt.tables().find(kody_alias);
}

// A table that is open already is returned as it is, without the structure check below.
table* open_kody(runtime& rt) {
  if (table* t = kody_table(rt)) return t;
  auto& reg = rt.tables();
  int before = reg.current_area();
  reg.select_free();
  bool opened = OPEN_DBC(rt, module_code(rt), kody_name, "S", kody_alias);
  table* t = opened ? kody_table(rt) : nullptr;
  if (t) {
    // A table of that name from another program, or a file that lost its fields, is no
    // user table: nothing of it is read or written.
    if (!t->structure().has_fields_of(kody_structure()) || t->structure().order_index("kod") < 0) {
      reg.close(kody_alias);
      t = nullptr;
    }
  }
  // Reached on success and on failure alike, so the caller's work area is current again either
  // way.
  reg.select(before);
  return t;
}

// "ab" becomes "AB" and two blanks. A text longer than 4 is not cut, so it cannot equal a key of
// the table and finds nobody.
std::string kody_key(std::string_view typed) {
  std::string key = upper_1250(trim(typed));
  if (key.size() < 4) key.append(4 - key.size(), ' ');
  return key;
}

bool find_user(table& t, std::string_view typed) {
  if (trim(typed).empty()) return false;
  // The search goes by the current order, and other code may have chosen another one.
  t.set_order("kod");
  // seek finds keys that begin with the key; the identifier must be the whole key.
  std::string key = kody_key(typed);
  return t.seek(key) && t.key() == key;
}

bool blocked(const table& t) {
  return trim(t.text("acc_mod")) == "BLOKADA";
}

// The waiting time is counted over the life of the object, not for each write: 3000 ms allow 60
// pauses of 50 ms in all. The handler holds a pointer to this object, which is why copying is
// forbidden.
lock_patience::lock_patience(runtime& rt, int patience_ms) : rt_(rt) {
  before_ = rt_.set_error_handler([this, patience_ms](const run_error& e) {
    constexpr int step_ms = 50;
    if ((e.number == table_err::record_locked || e.number == table_err::file_locked) &&
        waited_ms_ < patience_ms) {
      std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
      waited_ms_ += step_ms;
      return error_reaction::retry;
    }
    return before_ ? before_(e) : error_reaction::resume;
  });
}

// Without this the runtime would keep calling a handler whose object is gone. Nested objects must
// end in reverse order for the right handler to come back.
lock_patience::~lock_patience() {
  rt_.set_error_handler(before_);
}

}  // namespace hlv
