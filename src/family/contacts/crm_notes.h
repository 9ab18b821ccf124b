// The family's contact note helpers: names of categories and sub-categories, the colour of a
// note by its status and due time, copying a note between tables, the first-contact test,
// the vehicle or customer code between "#" signs, and the calling program's key lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"
#include "family/core/value.h"
#include "family/program/colours.h"
#include "family/tables/table_structure.h"

namespace hlv {

// Short names for lists: categories 1 to 12, sub-categories 1 to 15.
std::string def_kat(double number);
std::string def_skat(double number);
// " [ 3]  " and the family default category text op_kat3, for 1 to 10.
std::string fun_crmk(const runtime& rt, double number);

// The colour of a note in lists: by status, due date and due time "hh:mm" (compared as text
// with the time of day now, "hh:mm:ss") and the system code of the module that made it.
rgb_color fun_kol_stat(const runtime& rt, std::string_view status, const date& due,
                       std::string_view due_time, std::string_view system);

// The fields a note copy carries, in the order copied.
const std::vector<std::string>& crm_copy_fields();
// The contact note table as the family's modules keep it, and the copy table czyt_crm fills
// (the same fields and the source record number rekord and the kind typ_crm).
table_structure crm_structure();
table_structure crm_copy_structure();

// Appends a copy of the source's current note to the target, with the source's record number
// and the kind glob_tcrm; the source is selected again. False when either table is not open
// or the copy could not be written.
bool czyt_crm(runtime& rt, std::string_view source, std::string_view target);

// False when all three are empty, or when one that is not empty lies on a day before `day`.
bool test_first_c(const datetime& t1, const datetime& t2, const datetime& t3, const date& day);

// The 17-character vehicle identification or the 10-character code between the first "#" and
// the "#" that closes it; otherwise empty.
std::string ko_dlr(std::string_view text);

// The first entry of the class list kls_1..kls_50 (the name list nzw_1..nzw_11) that is not
// empty and whose first three characters are those of the key; otherwise empty.
std::string cnv_kls(const runtime& rt, std::string_view key);
std::string cnv_nzw(const runtime& rt, std::string_view key);

}  // namespace hlv
