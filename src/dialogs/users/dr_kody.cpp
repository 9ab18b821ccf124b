/*
 * Builds the user list report as plain texts, walking the table once in identifier order and
 * counting all users and the blocked ones for the footer. It moves the table and leaves it in the
 * kod order, so a caller that needs its former record must go back to it.
 */
#include "dialogs/users/dr_kody.h"

#include "family/core/helpers.h"
#include "family/program/installation.h"

namespace hlv {

dr_kody_report dr_kody(runtime& rt, table& kody, const std::string& module) {
  dr_kody_report r;
  r.title = "Lista użytkowników systemu " + module;
  r.company = header_text(rt);
  r.printed = "Wydruk z dnia: " + ttoc(rt.clock().now());
  // The headings and the cells added for each user must stay in step: ten of each, in the same
  // order.
  r.columns = {{"Lp.", 4},       {"Login", 6},          {"Imię", 14},
               {"Nazwisko", 20}, {"Uprawnienia", 15},   {"Kasa", 5},
               {"Nr prac.", 8},  {"Folder bazowy", 22}, {"Ostatnie logowanie", 19},
               {"Hasło", 6}};
  int n = 0, blocked = 0;
  kody.set_order("kod");
  kody.scan([&] {
    std::string rights(trim(kody.text("acc_mod")));
    // Rights that merely contain the word count as blocked here, as in the list of get_users.
    if (rights.find("BLOKADA") != std::string::npos) ++blocked;
    datetime last = kody.datetime("log_in");
    // The password itself stays out of the report; its last column says just whether there is one.
    r.rows.push_back({std::to_string(++n) + ".", std::string(trim(kody.text("kod"))),
                      std::string(trim(kody.text("imie"))),
                      std::string(trim(kody.text("nazwisko"))), rights,
                      std::to_string(static_cast<long>(kody.number("kasa"))),
                      std::to_string(static_cast<long>(kody.number("nr_prac"))),
                      std::string(trim(kody.text("folder"))),
                      last.empty() ? std::string("brak danych") : ttoc(last),
                      trim(kody.text("pasword")).empty() ? "brak" : "jest"});
    return true;
  });
  r.footer =
      "Razem użytkowników: " + std::to_string(n) + ", zablokowanych: " + std::to_string(blocked);
  return r;
}

}  // namespace hlv
