/*
 * Copies the current user record into the module's shared variables and resets them when nobody is
 * signed in. The role of the running module decides which fields are copied, and has_user alone
 * tells whether somebody is signed in. The outside system's password is unscrambled on the way, by
 * the same routine that scrambles it.
 */
#include "dialogs/signin/signed_user.h"

#include "dialogs/signin/user_table.h"
#include "family/core/helpers.h"

namespace hlv {

namespace {

const char* const text_vars[] = {"has_user",     "has_imie",     "has_nazwisko", "has_status",
                                 "has_info",     "has_lok",      "has_serwis",   "has_magazyn",
                                 "has_wis_user", "has_wis_pass", "has_dop"};
const char* const number_vars[] = {"has_prac",    "has_kasa",    "has_etat",
                                   "has_rabat_t", "has_rabat_u", "has_dor"};
constexpr const char* no_folder = "c:\\";

std::string field(const table& t, std::string_view name) {
  return std::string(rtrim(t.text(name)));
}

std::string scramble(std::string_view text, int direction) {
  std::string_view t = trim(text);
  std::string out(t);
  for (std::size_t i = 0; i < out.size(); ++i) {
    int c = static_cast<unsigned char>(out[i]);
    // The step is the position counted from 1, and codes are shifted to 0..254 for the wrap. Going
    // up, "A" (65) in first place gives 64 + 1 = 65, stored as 66; code 255 gives 255 % 255 = 0,
    // stored as 1. Going down, 1 gives -1, which becomes 254 and is stored as 255.
    int step = static_cast<int>((i + 1) % 255);
    int moved = (c - 1 + direction * step) % 255;
    if (moved < 0) moved += 255;
    out[i] = static_cast<char>(moved + 1);
  }
  return out;
}

}  // namespace

void sign_out(runtime& rt) {
  auto& v = rt.vars();
  for (const char* n : text_vars) v.set(n, std::string());
  for (const char* n : number_vars) v.set(n, 0.0);
  // Set apart from the lists above because its idle value is a path, not an empty text.
  v.set("has_folder", std::string(no_folder));
}

void create_signed_user(runtime& rt) {
  // has_user stands for the whole set, since sign_out creates all of them together.
  if (!rt.vars().has("has_user")) sign_out(rt);
}

bool user_signed_in(const runtime& rt) {
  return !trim(rt.vars().text("has_user")).empty();
}

// The outer blanks go first, so only a blank inside the path counts: "c:\my data" gives "c:\".
std::string base_folder(std::string_view folder) {
  std::string_view f = trim(folder);
  if (f.empty() || f.find(' ') != std::string_view::npos) return no_folder;
  return std::string(f);
}

void sign_in_from(runtime& rt, const table& t) {
  auto& v = rt.vars();
  module_role role = role_of(rt);
  v.set("has_user", field(t, "kod"));
  v.set("has_imie", field(t, "imie"));
  v.set("has_nazwisko", field(t, "nazwisko"));
  v.set("has_prac", t.number("nr_prac"));
  v.set("has_status", field(t, "acc_mod"));
  double kasa = t.number("kasa");
  // A user without a cash desk number works at desk 1.
  v.set("has_kasa", kasa == 0 ? 1.0 : kasa);
  v.set("has_info", field(t, "info"));
  v.set("has_folder", base_folder(t.text("folder")));
  v.set("has_lok", uses_location(role) ? std::string(trim(t.text("lokal"))) : std::string());
  if (uses_post_share(role)) v.set("has_etat", t.number("etat"));
  if (uses_stock(role)) {
    v.set("has_serwis", field(t, "serwis"));
    v.set("has_rabat_t", t.number("rabat_t"));
    v.set("has_rabat_u", t.number("rabat_u"));
    v.set("has_wis_user", std::string(trim(t.text("wis_user"))));
    v.set("has_wis_pass", decrypt_wis(t.text("wis_pass")));
    std::string lang(trim(t.text("lang")));
    v.set("glob_lang", lang == "PL" || lang == "DE" ? lang : std::string("PL"));
  }
  // No role answers yes to both this and the next line, so has_magazyn holds either warehouses or
  // catalogues.
  if (uses_warehouses(role)) v.set("has_magazyn", field(t, "magazyn"));
  if (uses_catalogues(role)) v.set("has_magazyn", field(t, "katalog"));
  if (uses_advisor(role)) v.set("has_dor", t.number("nr_dor"));
  if (uses_distinguisher(role)) v.set("has_dop", field(t, "fak_dop"));
}

std::string crypt_wis(std::string_view text) {
  return scramble(text, 1);
}

std::string decrypt_wis(std::string_view text) {
  return scramble(text, -1);
}

}  // namespace hlv
