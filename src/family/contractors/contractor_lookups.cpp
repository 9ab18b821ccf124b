/*
 * Builds display texts about a contractor by looking a key up in order 1 of a table and joining
 * the values found. Each function holds its own table_lookup for the length of the call, so the
 * texts are built while the found record is current. A key that is not found adds no text.
 */
#include "family/contractors/contractor_lookups.h"

#include <cmath>
#include <cstdint>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/table_lookup.h"
#include "family/text/text_clean.h"

namespace hlv {

std::string fun_zaleg(runtime& rt, std::string_view tax_number) {
  const std::string key = cnv_nip(tax_number);
  // A blank number would find every contractor without one.
  if (trim(key).empty()) return {};
  table_lookup odc(rt, "odc");
  if (!odc.find(1, key)) return {};
  const table& t = *odc.get();
  std::string out = "Centr.baz.dan.> " + std::string(trim(t.text("nazwa_1"))) + "   ";
  std::int64_t sum = 0;  // in grosze, so that amounts that cancel out add up to exactly 0
  for (int unit = 0; unit <= 4; ++unit) {
    const double amount = t.number("zalega_" + std::to_string(unit));
    // Rounded as the text shows it: 0.004 becomes 0 grosze and is not listed. Units with 10.00 and
    // -10.00 are both listed, yet sum to 0 and so also get the closing words.
    const auto grosze = std::llround(round_half_away(amount, 2) * 100);
    sum += grosze;
    if (grosze != 0) out += "[" + std::to_string(unit) + "] " + fixed_text(amount, 2) + " zł, ";
  }
  if (sum == 0) out += " - brak zaległości płatniczych";
  return out + "\r\n\r\n";
}

std::string info_odz(runtime& rt, double code, std::string_view own) {
  const std::string param = rt.vars().text("std_param");
  // substr throws when it starts past the end, hence the length test. The fallback -1 equals no
  // unit from 0 to 4, so no unit is left out.
  const auto own_unit = param.size() > 25 ? val_whole(param.substr(25, 2)) : -1;
  const bool without_own = trim(own) == "NIE";
  table_lookup odz(rt, "odz");
  std::string out;
  if (!odz.find(1, str(code, 6))) return out;
  for (int unit = 0; unit <= 4; ++unit) {
    if (without_own && unit == own_unit) continue;
    const double v = odz.get()->number("odz_" + std::to_string(unit) + "_ks");
    if (v > 0) out += " " + fixed_text(v, 1) + "[" + std::to_string(unit) + "]";
  }
  return out;
}

std::string fun_ktrg(runtime& rt, std::string_view type, double c1, double c2, double c3, double c4,
                     double c5) {
  table_lookup ktrg(rt, "ktrg");
  std::string out;
  for (double code : {c1, c2, c3, c4, c5})
    if (ktrg.find(1, std::string(type) + str(code, 6)))
      out += std::string(trim(ktrg.get()->text("opis"))) + ", ";
  return out;
}

}  // namespace hlv
