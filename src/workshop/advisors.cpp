#include "workshop/advisors.h"

#include "family/core/helpers.h"
#include "family/files/mem_file.h"

namespace hlv {

namespace {
std::string name(const char* prefix, int n) {
  return prefix + std::to_string(n);
}
}  // namespace

std::string advisor_folder_name(double advisor_code) {
  return "doks_" + strzero(advisor_code, 6);
}

advisor_slot advisor(const runtime& rt, int n) {
  const auto& v = rt.vars();
  return {v.text(name("dor_i", n)), v.text(name("dor_n", n)), v.number(name("dor_p", n)),
          v.number(name("dor_d", n))};
}

void set_advisor(runtime& rt, int n, const advisor_slot& slot) {
  auto& v = rt.vars();
  v.set(name("dor_i", n), slot.first_name);
  v.set(name("dor_n", n), slot.last_name);
  v.set(name("dor_p", n), slot.employee);
  v.set(name("dor_d", n), slot.advisor);
}

void create_advisors(runtime& rt) {
  for (int n = 1; n <= advisor_slots; ++n) set_advisor(rt, n, {});
  set_advisor(rt, 1, {"Czerwony", "Kapturek", 1, 1});
  set_advisor(rt, 2, {"Lisek", "Chytrusek", 2, 2});
  set_advisor(rt, 3, {"Pchła", "Szachrajka", 3, 3});
}

void load_advisors(runtime& rt) {
  if (mem_exists(rt, "DOR")) restore_mem(rt, "DOR");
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
