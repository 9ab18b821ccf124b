// The presence register lob: one record per registration of an employee coming in ("I") or
// leaving ("O"), and the routines of the work-time screen that read and append it.
//
// Order 1 ("czas") sorts by TTOC(time_rej), so that the date text "yyyy.mm.dd" of a day
// finds its first registration; order 2 ("user") by identifier, then time, so that the
// identifier and the date text find an employee's first registration of the day.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"
#include "family/tables/table.h"
#include "family/tables/table_structure.h"

namespace hlv {

inline constexpr const char* lob_alias = "lob";
inline constexpr const char* lob_name = "lob";

table_structure lob_structure();
// What a module's structure check does: the empty register in the module's database, unless
// it exists.
bool create_lob(runtime& rt);
// The register open under lob, opened shared when it is not; nothing when it cannot be had.
table* open_lob(runtime& rt);

// One row of the day list tb_time: name, time in, time out.
struct day_row {
  std::string name, in, out;
  friend bool operator==(const day_row&, const day_row&) = default;
};

// Rebuilds the day list tb_time (lp_time rows of three texts) from today's registrations in
// time order, and returns it.
std::vector<day_row> ref_ob(runtime& rt);

// The refusals, shown in the work-time screen's info box (Windows-1250).
extern const char* const out_before_in;
extern const char* const in_after_in;
extern const char* const within_a_minute;

enum class registration { nobody, registered, refused, failed };
struct registration_outcome {
  registration result = registration::nobody;
  std::string reason;  // the refusal, for the info box
};

// Registers the signed-in user (has_user) coming in ("I") or leaving ("O") when the step is
// allowed. The check of the employee's last registration of the day and the append are one
// step under the register's table lock, so that two terminals registering the same employee
// at once cannot both append; a lock that another terminal keeps for longer than
// `patience_ms` registers nothing and says so (failed).
registration_outcome rej_ob(runtime& rt, std::string_view direction, int patience_ms = 3000);

}  // namespace hlv
