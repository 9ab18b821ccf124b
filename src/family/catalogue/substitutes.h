// The substitutes of a part: the chain (every part reachable through substitute pairs, each
// once) and the tree (each substitute with its depth, price and supplier).
//
//   cnz      the price list as these routines see it: indeks, kod_prod, nazwa; order 1 the
//            index as STR(indeks,8), order 2 the part number
//   zamien   substitute pairs: kod_prod (the part), kod_prod_z (its substitute), indeks_z,
//            dostawca, cenaz; order 1 the part number, as stored (kod_prod) or in
//            capitals (UPPER(kod_prod))
//   zmn      the chain: kod_prod, indeks, nazwa
//   zmn_tmp  the tree: indeks, nazwa, kod_prod, dostawca, cenaz, lev, rekord
//
// Part numbers are compared without regard to letter case or trailing blanks. The depth
// counters glob_lp and glob_level count the calls in progress (0 between calls), so a chain
// nested deeper than 100 (a tree deeper than 10) is not followed further; and since every
// part enters a result once, a cycle in the substitute data ends.
#pragma once

#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Adds the part and its chain of substitutes to zmn; false when the call itself is beyond the
// depth limit. The price list stays on its record.
bool dod_zam(runtime& rt, std::string_view part);

// Adds the substitutes of the part, and theirs, to zmn_tmp: the price list's index, name
// ("---" for a part not in the price list) and record number (0), the pair's price and the
// depth. The supplier is the price list's when it keeps one (field dostawca of cnz), else
// the pair's.
void get_in_z(runtime& rt, std::string_view part);

}  // namespace hlv
