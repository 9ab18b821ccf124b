// The VAT summary at the foot of a sales document, from the document's amounts by rate.
//
//   vat_tr         rows of rate (-1 exempt "zw", -2 not subject "np"), net amount, VAT amount
//   vat_tr_lp      how many rows of vat_tr are the document's
//   vat_tr_typ     "N": each rate's VAT is computed from its net total; "S": the rows' VAT
//                  amounts are summed
//   vat_stopka     out: rows of rate text, net total, VAT total (10 rows, more when needed)
//   vat_sum_netto, vat_sum_vat, vat_sum_brutto   out: the totals
#pragma once

#include <array>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// The rates a summary can show, in the order it shows them.
inline constexpr std::array<std::string_view, 16> vat_summary_rates = {
    "24", "23", "22", "19", "12", "9", "8", "7", "6", "5", "4", "3", "2", "0", "zw", "np"};

// Fills vat_stopka and the totals from vat_tr. Beside the rates of the document it shows
// the basic rate glob_vat_a, the second rate glob_vat_b, "0", "zw" and "np", in that order
// of preference, until five rates show. Amounts are summed exactly as the decimals they were
// written as; with "N" the VAT of a rate is its net total times the rate, rounded once, half
// away from zero, to the grosz, so it may differ from the sum of the rows' own VAT amounts,
// which "S" shows instead.
void fill_stopka(runtime& rt);

}  // namespace hlv
