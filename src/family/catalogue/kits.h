// The components of a kit with the in-store EAN-13 codes of their labels.
//
//   zs     kit structure: indeks (the kit), indeks_bis (a component), ilosc (per kit); order
//          1 the kit index as STR(indeks,8)
//   cnz    the price list: indeks, kod_prod, nazwa, jedn_miary; order 1 STR(indeks,8)
//   k_tch  the component list filled here: licz_porz, indeks, kod_prod, nazwa, jedn_miary,
//          ilosc_jedn, ilosc, kod, bars, pic_name
#pragma once

#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Appends the components of kit `kit` for `count` kits to k_tch (nothing when k_tch is not
// open), numbered from 1, each with the in-store code "9999" + its index in 8 digits. With
// the picture flag "YES" every line of k_tch then gets its full 13-digit code, its bar
// pattern and its label picture, written whole (never half a file) as doks\tmp_<code>.jpg
// in the current folder (the folder made when missing), whose name goes into pic_name. A
// picture that cannot be written is reported once and leaves pic_name empty. The work area
// selected before is selected again.
void def_k_tch(runtime& rt, double kit, double count, std::string_view pictures = "YES");

}  // namespace hlv
