// One-line texts about a contractor for the family's screens and documents.
//
//   odc    the central database of contractors: nazwa_1 and the overdue amounts zalega_0 to
//          zalega_4 of the units; its order 1 is over a stored field holding the tax number
//          as cnv_nip writes it (the program that fills odc keeps that field), since an
//          order's key cannot call cnv_nip
//   odz    values per unit odz_0_ks to odz_4_ks; order 1 by the contractor code, STR(kod,6)
//   ktrg   contractor categories: opis; order 1 by the category type followed by the code,
//          STR(kod,6)
//
// Each restores the selected work area and the order of the table it looked into.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// "Centr.baz.dan.> " name, then "[unit] amount zł, " for every unit that has an overdue
// amount, or " - brak zaległości płatniczych" when they add up to nothing, and two CR LF.
// Empty when the contractor is not in the central database, or the number is blank.
std::string fun_zaleg(runtime& rt, std::string_view tax_number);

// " value[unit]" for every unit whose value is above 0, with one decimal; the installation's
// own unit (characters 26-27 of std_param) left out when `own` is "NIE".
std::string info_odz(runtime& rt, double code, std::string_view own = "NIE");

// "opis, " for each of the five codes found under the type.
std::string fun_ktrg(runtime& rt, std::string_view type, double c1, double c2, double c3, double c4,
                     double c5);

}  // namespace hlv
