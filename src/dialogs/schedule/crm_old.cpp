/*
 * Shows one contact task and records how it was closed. open() resets the entries and reads the
 * task, the setters take the user's choices, and save() writes them to the same record, turning
 * its status to "OLD". The record number given at construction serves both steps, and 0 means
 * there is no task to read or write.
 */
#include "dialogs/schedule/crm_old.h"

#include <algorithm>

#include "dialogs/signin/user_table.h"
#include "family/core/helpers.h"
#include "family/tables/module_table.h"
#include "family/tables/table_registry.h"
#include "family/tables/table_structure.h"

namespace hlv {

crm_old::crm_old(runtime& rt, long record) : rt_(rt), record_(record) {}

std::string crm_old::task_label() {
  return "Treść zadania:";
}

std::string crm_old::closing_label() {
  return "Opis końcowy";
}

std::string crm_old::method_label() {
  return "Sposób";
}

const std::vector<std::string>& crm_old::methods() {
  static const std::vector<std::string> m = {"telefon", "e-mail, fax", "poczta", "callcenter",
                                             "osobiście"};
  return m;
}

const std::vector<std::string>& crm_old::satisfaction() {
  static const std::vector<std::string> s = {"1 - bardzo niezadowolony", "2 - niezadowolony",
                                             "3 - obojętny / brak danych", "4 - zadowolony",
                                             "5 - bardzo zadowolony"};
  return s;
}

// Counts from 1 to match the five entries of methods(); 0 becomes 1 and 9 becomes 5.
void crm_old::set_method(int n) {
  method_ = std::clamp(n, 1, 5);
}

void crm_old::set_level(int n) {
  level_ = std::clamp(n, 1, 5);
}

void crm_old::open() {
  closing_.clear();
  method_ = 1;
  // Level 3 is the neutral entry of satisfaction(), which also stands for no data.
  level_ = 3;
  if (record_ == 0) return;
  table* crm = rt_.tables().find(crm_alias);
  if (!crm || !crm->go_to(record_)) return;
  caption_ = "Zadanie z dnia: " + ttoc(crm->datetime("time_rej"));
  customer_ = crm->text("ktr_opis");
  task_ = crm->text("tresc");
}

namespace {

bool open_status(std::string_view status) {
  // Trailing blanks are cut off first, since a character field may come padded to its width.
  std::string_view s = rtrim(status);
  return s == "NEW" || s == "AKT";
}

}  // namespace

void crm_old::save() {
  if (record_ == 0) return;
  table* crm = rt_.tables().find(crm_alias);
  if (!crm) return;
  int selected = rt_.tables().current_area();
  lock_patience patience(rt_);
  // The status is read and the task closed under its record lock, so that a task another
  // workstation closes at the same moment is closed once.
  bool locked = crm->go_to(record_) && lock_within(*crm, lock_scope::one_record);
  bool closed_here = false;
  if (locked && open_status(crm->text("status"))) {
    // The clock is read once so that the closing time, the update time and the stamp agree.
    datetime now = rt_.clock().now();
    closed_here = crm->replace({{"user_kon", rt_.vars().text("has_user")},
                                {"time_kon", now},
                                {"tresc_kon", closing_},
                                {"time_upd", now},
                                {"stamp_upd", table_datetime_digits(now)},
                                {"jak_out", static_cast<double>(method_)},
                                {"poziom", static_cast<double>(level_)},
                                {"status", std::string("OLD")}});
  }
  // Released whether or not the status allowed the change, and before a message can hold up the
  // program.
  if (locked) crm->unlock_record(record_);
  rt_.tables().select(selected);
  if (!locked) {
    tell_failure(rt_.ui(), "Zadanie jest zajęte przez inne stanowisko - nie zostało zamknięte.");
    return;
  }
  // The form closes only when this call has itself written the closing.
  if (closed_here) closed_ = true;
}

}  // namespace hlv
