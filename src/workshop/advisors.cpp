/*
 * Maps advisor slots to numbered variables and keeps their codes within six digits. Reading a slot
 * turns an unfit code into none without changing the variable, while loading writes 0 over it and
 * reports the slots concerned in one message. Saving, the snapshot and its restoring work on the
 * whole dor_ group instead of slot by slot, so they take in other variables with that prefix too.
 */
#include "workshop/advisors.h"

#include <algorithm>
#include <cmath>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/mem_file.h"

namespace hlv {

namespace {
std::string name(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

// A code fits its six digits (the advisor folder's name, the record's employee field); nan,
// infinities, negatives, larger numbers and fractions (whose folder name would round one way
// and the record's field the other) are no code.
bool code_fits(double code) {
  // A nan fails the first comparison. 12.5 is refused because trunc gives 12, and 1000000 because
  // it has seven digits.
  return code >= 0 && code <= 999999 && code == std::trunc(code);
}

double code_or_unset(double code) {
  return code_fits(code) ? code : 0;
}

staff_code advisor_code_or_none(double code) {
  return code_fits(code) ? staff_code::of(code).value_or(staff_code{}) : staff_code{};
}
}  // namespace

std::string advisor_folder_name(staff_code advisor_code) {
  return "doks_" + strzero(advisor_code.value(), 6);
}

std::optional<staff_code> advisor_code_of_folder(std::string_view name) {
  // Five characters of prefix and six digits make 11. So doks_000012 passes and gives 12, while
  // doks_12 is refused for its length.
  if (name.size() != 11 || !name.starts_with("doks_")) return std::nullopt;
  if (!std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return staff_code::whole(val_whole(name.substr(5)));
}

advisor_slot advisor(const runtime& rt, int n) {
  const auto& v = rt.vars();
  return {v.text(name("dor_i", n)), v.text(name("dor_n", n)),
          code_or_unset(v.number(name("dor_p", n))),
          advisor_code_or_none(v.number(name("dor_d", n)))};
}

void set_advisor(runtime& rt, int n, const advisor_slot& slot) {
  auto& v = rt.vars();
  v.set(name("dor_i", n), slot.first_name);
  v.set(name("dor_n", n), slot.last_name);
  v.set(name("dor_p", n), slot.employee);
  v.set(name("dor_d", n), slot.advisor.value());
}

void create_advisors(runtime& rt) {
  // Emptying all the slots first leaves nothing of earlier values in those that get no example.
  for (int n = 1; n <= advisor_slots; ++n) set_advisor(rt, n, {});
  set_advisor(rt, 1, {"Czerwony", "Kapturek", 1, 1});
  set_advisor(rt, 2, {"Lisek", "Chytrusek", 2, 2});
  set_advisor(rt, 3, {"Pchła", "Szachrajka", 3, 3});
}

void load_advisors(runtime& rt) {
  // Without a loaded file the variables stay unexamined and no message is shown.
  if (!mem_exists(rt, "DOR") || restore_mem(rt, "DOR") != mem_load::loaded) return;
  // Codes that do not fit are not set, and the user hears of them once.
  std::string slots;
  for (int n = 1; n <= advisor_slots; ++n) {
    bool bad = false;
    for (const char* prefix : {"dor_p", "dor_d"}) {
      if (code_fits(rt.vars().number(name(prefix, n)))) continue;
      rt.vars().set(name(prefix, n), 0.0);
      bad = true;
    }
    // A slot is listed once even when both its codes are bad; bad codes in slots 2 and 5 give "2,
    // 5".
    if (bad) slots += (slots.empty() ? "" : ", ") + std::to_string(n);
  }
  if (!slots.empty())
    tell_failure(rt.ui(),
                 "W pliku DOR.MEM są kody pracownika lub doradcy spoza zakresu 0 - 999999 "
                 "(doradcy: " +
                     slots + ").\nTe kody nie są ustawione: popraw je w opcjach programu.",
                 icon::exclamation, 0);
}

bool save_advisors(runtime& rt) {
  return save_mem(rt, "DOR", "dor_");
}

variable_group advisors_snapshot(const runtime& rt) {
  return rt.vars().group("dor_");
}

void restore_advisors(runtime& rt, const variable_group& values) {
  rt.vars().restore_group("dor_", values);
}

}  // namespace hlv
