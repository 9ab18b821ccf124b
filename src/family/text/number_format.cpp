/*
 * Leaves conversion to str, val and fixed_text and reworks the text around it: kw_krop puts the
 * comma in, vals takes it out. round_spec judges the decimals needed on the written digits, not on
 * the binary value.
 */
#include "family/text/number_format.h"

#include <algorithm>
#include <cmath>

#include "family/core/helpers.h"
#include "family/core/number_text.h"

namespace hlv {

std::string kw_krop(double number, int width, int decimals) {
  std::string out(trim(str(number, width, decimals)));
  std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

std::string val_coma(double number, int width, int decimals) {
  return kw_krop(number, width, decimals);
}

double vals(std::string_view text) {
  std::string t(text);
  if (auto comma = t.find(','); comma != std::string::npos) t[comma] = '.';
  return val(trim(t));
}

std::string shown_number::text() const {
  return fixed_text(value, decimals);
}

shown_number round_spec(double number, int least_decimals) {
  // A number that is not finite has no four decimals to cut.
  if (!std::isfinite(number)) return {number, std::max(least_decimals, 0)};
  std::string four = fixed_text(number, 4);
  std::string_view last = std::string_view(four).substr(four.size() - 4);
  // 2.5 is written "2.5000"; three zeros fall away and needed is 1, which a least_decimals of 2
  // raises to 2.
  int needed = 4;
  while (needed > 0 && last[static_cast<std::size_t>(needed - 1)] == '0') --needed;
  int decimals = std::max(needed, least_decimals);
  return {round_half_away(number, decimals), decimals};
}

std::string add_zero(std::string_view text) {
  std::string out(text);
  if (trim(out).empty()) return out;
  for (char& c : out) {
    if (c != ' ') break;
    c = '0';
  }
  return out;
}

}  // namespace hlv
