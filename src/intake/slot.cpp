/*
 * Reads an advisor slot by adding its number to each variable prefix, so slot 3 comes from dor_i3,
 * dor_n3, dor_p3 and dor_d3.
 */
#include "intake/slot.h"

#include "common/helpers.h"

namespace hlv {

advisor_slot intake_slot(const runtime& rt, int n) {
  if (n < 1 || n > advisor_slots) return {};
  const auto& v = rt.vars();
  std::string k = std::to_string(n);
  return {v.text("dor_i" + k), v.text("dor_n" + k), v.number("dor_p" + k), v.number("dor_d" + k)};
}

std::string slot_person(const advisor_slot& s) {
  return std::string(trim(s.first_name)) + " " + std::string(trim(s.last_name));
}

}  // namespace hlv
