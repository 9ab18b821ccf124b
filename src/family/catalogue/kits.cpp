/*
 * Builds a kit's component list in two passes over k_tch. The first reads the kit structure, looks
 * each component up in the price list and appends a line with its quantities and a 12-digit code.
 * The second replaces that code with the full 13-digit one and adds the bar pattern and picture,
 * so it has to run after the first. The full code passes from gen_ean13 to add_pictures through
 * the variable glob_bar.
 */
#include "family/catalogue/kits.h"

#include <filesystem>
#include <string>
#include <vector>

#include "family/codes/barcode.h"
#include "family/core/decimal.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/tables/table_lookup.h"

namespace hlv {

namespace {

// The decimals of a number field, 0 for a field the table does not have.
int places_of(const table& t, std::string_view field) {
  const int i = t.structure().field_index(field);
  return i < 0 ? 0 : t.structure().fields[static_cast<std::size_t>(i)].decimals;
}

void add_components(runtime& rt, table& k_tch, double kit, double count) {
  struct component {
    double index;
    decimal per_kit;
  };
  // The components are gathered first, so the zs lookup has ended before the price list is
  // searched and lines are appended.
  std::vector<component> parts;
  {
    table_lookup zs(rt, "zs");
    zs.for_each(1, str(kit, 8), [&](table& z) {
      parts.push_back(
          {z.number("indeks_bis"), decimal::from_field(z.number("ilosc"), places_of(z, "ilosc"))});
    });
  }
  // The product is exact and rounded once, to the decimals the list's field keeps.
  const int places = places_of(k_tch, "ilosc");
  double n = 0;
  for (const component& c : parts) {
    table_lookup cnz(rt, "cnz");
    const bool found = cnz.find(1, str(c.index, 8));
    auto from_list = [&](const char* f) { return found ? cnz.text(f) : std::string(); };
    // A component missing from the price list still gets its line, with empty texts. Index 123
    // gives the code 999900000123, twelve digits, to which the check digit is added later.
    k_tch.append({{"licz_porz", ++n},
                  {"indeks", c.index},
                  {"kod_prod", from_list("kod_prod")},
                  {"nazwa", from_list("nazwa")},
                  {"jedn_miary", from_list("jedn_miary")},
                  {"ilosc_jedn", c.per_kit.to_double()},
                  {"ilosc", (c.per_kit * decimal::from_double(count)).round(places).to_double()},
                  {"kod", "9999" + strzero(c.index, 8)}});
  }
}

void add_pictures(runtime& rt, table& k_tch) {
  const std::filesystem::path folder = rt.resolve("doks");
  std::error_code ec;
  // With ec given, a folder that cannot be made does not throw; the failed write below is what
  // gets reported.
  std::filesystem::create_directories(folder, ec);
  bool told = false;
  k_tch.scan([&] {
    const std::string bars = gen_ean13(rt, trim(k_tch.text("kod")));
    if (bars.empty()) return true;  // no code of 12 or 13 digits: the line stays as it is
    // gen_ean13 has just put the full code here, 9999000001234 for 999900000123. It has to be read
    // before the next line's call replaces it.
    const std::string code = rt.vars().text("glob_bar");
    const std::string picture = draw_ean(bars, 2, 0.5);
    result<> written = picture.empty()
                           ? fail("obraz kodu nie powstał")
                           : write_file_atomic(folder / ("tmp_" + code + ".jpg"), picture);
    std::string name;
    if (written)
      name = "doks\\tmp_" + code + ".jpg";
    else if (!told) {
      told = true;
      tell_failure(rt.ui(), "Nie można zapisać obrazu kodu kreskowego " + code + ": " +
                                written.error().message);
    }
    k_tch.replace({{"kod", code}, {"bars", bars}, {"pic_name", name}});
    return true;
  });
}

}  // namespace

void def_k_tch(runtime& rt, double kit, double count, std::string_view pictures) {
  table_registry& reg = rt.tables();
  const int selected = reg.current_area();
  if (table* k_tch = reg.find("k_tch")) {
    add_components(rt, *k_tch, kit, count);
    if (pictures == "YES") add_pictures(rt, *k_tch);
  }
  reg.select(selected);
}

}  // namespace hlv
