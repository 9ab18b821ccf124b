// The advisor table: twelve slots of first name, last name, employee code and advisor code,
// kept as the variables dor_i1..dor_i12, dor_n.., dor_p.., dor_d.. and saved in DOR.MEM.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/core/staff_code.h"

namespace hlv {

inline constexpr int advisor_slots = 12;

struct advisor_slot {
  std::string first_name;  // dor_iN
  std::string last_name;   // dor_nN
  double employee = 0;     // dor_pN
  staff_code advisor;      // dor_dN

  // Only a slot with both codes opens an order list.
  bool active() const { return employee != 0 && !advisor.empty(); }
};

// "doks_" and the advisor code as six digits: 12 gives doks_000012.
std::string advisor_folder_name(staff_code advisor_code);
// The advisor code a folder of that form names; nothing for any other name.
std::optional<staff_code> advisor_code_of_folder(std::string_view name);

// Creates the twelve slots with their defaults (three example advisors, nine empty slots).
void create_advisors(runtime& rt);
// Loads DOR.MEM from the current folder when it is there. Codes that are not whole numbers
// of up to six digits (nan, 1e300, negatives) are set to 0, not set, with one message.
void load_advisors(runtime& rt);
// Saves every dor_ variable to DOR.MEM; false (the user has been told) when it fails.
bool save_advisors(runtime& rt);

// Slot n, 1 to 12; a code that is not a whole number of up to six digits reads as 0 (for
// the advisor code: no code).
advisor_slot advisor(const runtime& rt, int n);
void set_advisor(runtime& rt, int n, const advisor_slot& slot);

// Every dor_ variable with its value, and putting exactly those back (the others removed),
// so that a screen can undo what it changed.
variable_group advisors_snapshot(const runtime& rt);
void restore_advisors(runtime& rt, const variable_group& values);

}  // namespace hlv
