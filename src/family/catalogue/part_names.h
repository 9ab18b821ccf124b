// The parts catalogue's names and numbers: category names, part numbers written after their
// maker's pattern, tyre size designations and a part's name from the price list.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// The name of a parts category by its two-character code; empty for an unknown code.
std::string kat_fun(std::string_view code);

// A part number written after its maker's pattern. The calling program keeps twelve makers
// in the globals ind_u_t1 .. ind_u_t12 (name) and ind_u_u1 .. ind_u_u12 (pattern: "X" one
// character of the part number, "-" "." "/" written as they are, a blank ends the pattern,
// anything else skipped); the last maker whose name equals `maker` exactly, letter case
// aside, gives the pattern ("VAG " is not "VAG"). The result loses the blanks around it and
// its trailing dashes: XXX-XXX-XX makes 12345678 into 123-456-78 and 1234 into 123-4.
// Without a maker (or with blanks alone) the part number is cut or filled with blanks to
// exactly 20 characters. `width` is taken and has no effect, as the callers pass it.
std::string cnv_prod(const runtime& rt, std::string_view part, std::string_view maker = {},
                     int width = 20);

// The kind of a tyre size designation: "1" for 205/55R16, "2" for 31x10.50R15, "3" for
// 33x9.50R15, else empty.
std::string typ_ozn(std::string_view text);

// The name of a part in the price list `cn` (alias; order 1 the index as STR(indeks,8),
// order 2 the part number): by the index unless it is 0 or not found, else by the part
// number (a blank one finds nothing); empty when neither is found. The name comes without
// its trailing blanks. The price list's record and order and the selected work area are as
// they were afterwards.
std::string pok_zn(runtime& rt, double index, std::string_view part);

}  // namespace hlv
