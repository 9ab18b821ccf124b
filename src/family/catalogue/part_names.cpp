/*
 * Answers four separate questions about parts, with functions that do not call each other. kat_fun
 * and typ_ozn work from their argument alone, cnv_prod also reads the maker patterns from the
 * program's variables, and pok_zn searches the price list. An unknown code, size or part gives an
 * empty text, while a part number whose maker has no pattern comes back without its outer blanks
 * and trailing dashes.
 */
#include "family/catalogue/part_names.h"

#include <array>
#include <utility>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/table_lookup.h"
#include "family/text/letter_case.h"

namespace hlv {

std::string kat_fun(std::string_view code) {
  static const std::array<std::pair<std::string_view, std::string_view>, 10> names = {{
      {"01", "Części przeglądowe"},
      {"02", "Części eksploatacyjne"},
      {"03", "Części mechaniczne"},
      {"04", "Części blacharskie"},
      {"05", "Akcesoria"},
      {"06", "Opony"},
      {"07", "Oleje"},
      {"08", "Produkty warsztatowe"},
      {"09", "Inne marki"},
      {"00", "Inne"},
  }};
  for (const auto& [c, name] : names)
    if (c == code) return std::string(name);
  return {};
}

std::string cnv_prod(const runtime& rt, std::string_view part, std::string_view maker, int) {
  if (trim(maker).empty()) {
    std::string s(part.substr(0, 20));
    s.resize(20, ' ');
    return s;
  }
  std::string result(part);
  const std::string wanted = upper_1250(maker);
  // The loop goes on after a match, so a later entry wins; each match starts again from the part
  // number, not from the previous result.
  for (int i = 1; i <= 12; ++i) {
    const std::string n = std::to_string(i);
    if (upper_1250(rt.vars().text("ind_u_t" + n)) != wanted) continue;
    const std::string pattern = rt.vars().text("ind_u_u" + n);
    std::string rebuilt;
    std::size_t next = 0;
    for (char p : pattern) {
      if (p == ' ') break;
      if (p == 'X') {
        // Once the part number is used up, further X add nothing but separators are still written:
        // 1234 under XXX-XXX-XX becomes "123-4-", and the loop at the end takes the last dash off.
        // Characters beyond the pattern's last X are dropped.
        if (next < part.size()) rebuilt += part[next++];
      } else if (p == '-' || p == '.' || p == '/') {
        rebuilt += p;
      }
    }
    result = std::move(rebuilt);
  }
  while (!result.empty() && (result.back() == ' ' || result.back() == '-')) result.pop_back();
  return std::string(ltrim(result));
}

std::string typ_ozn(std::string_view t) {
  // Positions count from 1; one past the end gives a zero character, so a short text simply fails
  // the tests.
  auto at = [&](std::size_t pos) { return pos <= t.size() ? t[pos - 1] : '\0'; };
  auto rtm = [](char c) { return c == 'R' || c == 'T' || c == 'M'; };
  if (t.empty()) return {};
  if (at(4) == '/' && rtm(at(7))) return "1";
  if ((at(3) == 'x' || at(3) == 'X') && at(6) == '.' && rtm(at(9))) return "2";
  if ((at(3) == 'x' || at(3) == 'X') && at(5) == '.' && rtm(at(8))) return "3";
  return {};
}

std::string pok_zn(runtime& rt, double index, std::string_view part) {
  table_lookup cn(rt, "cn");
  if (index != 0 && cn.find(1, str(index, 8))) return cn.text("nazwa");
  if (cn.find(2, part)) return cn.text("nazwa");
  return {};
}

}  // namespace hlv
