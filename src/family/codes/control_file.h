// The count-and-sum check of the family's line-numbered control files.
#pragma once

#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Whether the file (a name inside the current folder, or a full path) holds as many counted
// lines, and as large a sum of their character codes, as its control line states. A line is
// characters 1-6 a line number, 7 a separator, 8 on the content; the control line has
// "C_SUM=" at 8-13, the line count at 1-6 and the sum at 14-25; a later one replaces an
// earlier one. Lines end at CR or LF, only their first 250 characters count and trailing
// blanks do not. Unless `all_lines` is "T", lines whose number reads as 0 are left out; with
// "T" only those whose number is blank. A file without a control line passes when nothing
// was counted; a file that cannot be read fails.
bool check_c_sum(runtime& rt, std::string_view file, std::string_view all_lines = "N");

}  // namespace hlv
