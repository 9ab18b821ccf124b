/*
 * Prepares the look of the screens, checks the stored program version and shuts the program down.
 * The colour and font routines follow one pattern: set defaults, restore a memory file over them,
 * then derive the texts that screens use, so a change to the saved numbers shows only after they
 * run again. The closing routines close all tables and request the end; koniec_pracy also saves
 * the window's place and erases the variables.
 */
#include "family/program/family_screen.h"

#include "family/core/file_names.h"
#include "family/core/number_text.h"
#include "family/files/mem_file.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

constexpr const char* library_version = "v.1.08f";
constexpr const char* library_date = "2008.01.10";

std::string colour_of(const runtime& rt, std::string_view name) {
  return check_kolor(static_cast<int>(rt.vars().number(name)));
}

// A version date as text, whether it was kept as a date or as text.
std::string date_text(const value& v) {
  // An empty date becomes empty text, so it compares like a date that was not stored at all.
  if (auto d = std::get_if<date>(&v)) return d->empty() ? std::string() : dtoc(*d);
  return as_text(v);
}

void release_all(runtime& rt) {
  for (const auto& name : rt.vars().names_with_prefix("")) rt.vars().erase(name);
}

}  // namespace

std::string check_kolor(int number) {
  static const char* const colours[] = {"255,255,255", "0,0,0",   "64,64,64",  "192,192,192",
                                        "255,0,0",     "128,0,0", "255,255,0", "128,128,0",
                                        "0,255,0",     "0,128,0", "0,255,255", "0,128,128",
                                        "0,0,255",     "0,0,128", "255,0,255", "128,0,128"};
  // Colour numbers count from 1. Anything outside 1 to 16, such as a 0 from a saved file, falls
  // back to white, the same as number 1, and keeps the index below inside the table.
  if (number < 1 || number > 16) return "255,255,255";
  return colours[number - 1];
}

void INIT_KOLOR(runtime& rt) {
  auto& v = rt.vars();
  v.set("kol_1n", 2.0);
  v.set("kol_1t", 7.0);
  v.set("kol_2n", 2.0);
  v.set("kol_2t", 5.0);
  v.set("kol_3n", 1.0);
  v.set("kol_3t", 9.0);
  // Must stand between the defaults and the lines below, which turn the numbers into colour text;
  // restored later, the saved choice would have no effect on them.
  restore_mem(rt, "COLORS.MEM");
  // Each scheme text joins two colours into six numbers, the n colour first. The defaults 2 and 7
  // give "0,0,0,255,255,0".
  v.set("wyn_02", colour_of(rt, "kol_1n") + "," + colour_of(rt, "kol_1t"));
  v.set("wyn_06", colour_of(rt, "kol_2n") + "," + colour_of(rt, "kol_2t"));
  array scheme(10, 1, std::string());
  for (int i = 1; i <= 10; ++i) {
    std::string n = std::to_string(i);
    // Collects wyn_01 to wyn_10, with a leading zero below 10. Only 02 and 06 are set in this
    // routine; the other eight are taken as they stand in the variables.
    scheme.at(static_cast<std::size_t>(i)) = v.text("wyn_" + std::string(i < 10 ? "0" : "") + n);
  }
  v.set("color_scheme_1", scheme);
  // From here on these variables hold text such as "255,255,0", where comm_ini had stored arrays
  // of three numbers.
  v.set("col_back", colour_of(rt, "kol_1t"));
  v.set("col_fore", colour_of(rt, "kol_1n"));
  v.set("col_fczyt", colour_of(rt, "kol_2n"));
  v.set("col_bczyt", colour_of(rt, "kol_2t"));
  v.set("col_sort", std::string("206,204,187"));
}

std::string INIT_FONT(runtime& rt) {
  auto& v = rt.vars();
  v.set("fon_b", std::string("Arial"));
  v.set("fon_sb", 14.0);
  v.set("fon_p", std::string("Arial"));
  v.set("fon_sp", 18.0);
  restore_mem(rt, "FONTY.MEM");
  // Font name in quotes, a comma and the size in two characters: the defaults give "Arial",14 for
  // the first text and "Arial",18 for the second.
  v.set("men_akt_1", "\"" + v.text("fon_b") + "\"," + str(v.number("fon_sb"), 2));
  v.set("men_akt_2", "\"" + v.text("fon_p") + "\"," + str(v.number("fon_sp"), 2));
  return {};
}

bool check_ver(runtime& rt) {
  auto& v = rt.vars();
  // Cleared before the restore, so a missing file leaves the number empty and counts as a new
  // version, not as whatever these variables held before.
  v.set("ver_nr", std::string());
  v.set("ver_dat", std::string());
  restore_mem(rt, "VERSION.MEM");
  std::string nr = v.text("ver_nr");
  std::string dat = date_text(v.get("ver_dat"));
  // Only the first six characters, "v.1.08", decide whether the databases need checking. A stored
  // "v.1.08e" passes here and is merely brought up to date below. An empty or short number is
  // allowed, since substr from position 0 accepts it.
  if (nr.substr(0, 6) != std::string(library_version).substr(0, 6)) {
    std::string folder = v.text("sys_dir");
    if (folder.empty()) folder = fs_name(rt.current_folder());
    std::string text =
        "Jest to pierwsze uruchomienie nowej wersji programu. Zakres zmian wymaga weryfikacji "
        "dotychczasowych baz danych.\r"
        "Uruchom program ponownie i zacznij od opcji 'narzędzia', 'weryfikacja struktur'...\r"
        "\r"
        "Poprzednia wersja: " +
        nr + " z dnia: " + dat + ", aktualna: " + library_version + " z dnia: " + library_date +
        "\r" + "Folder podstawowy: " + folder;
    rt.ui().show_message(
        {text, "NOWA WERSJA PROGRAMU " + v.text("ap_name"), buttons::ok, icon::none, 10000});
    // The version file is left as it was on this path, so this routine does not record the new
    // version before the structures were checked. Callers see false and test_ver set to "NEW".
    v.set("test_ver", std::string("NEW"));
    return false;
  }
  // Reached when the first six characters agree; the file is rewritten only if the last letter or
  // the date differs.
  if (nr != library_version || dat != library_date) {
    // Both as text, as the family initialiser and the other programs read them.
    v.set("ver_nr", std::string(library_version));
    v.set("ver_dat", std::string(library_date));
    save_mem_values(
        rt, "VERSION.MEM",
        {{"ver_nr", std::string(library_version)}, {"ver_dat", std::string(library_date)}});
  }
  return true;
}

void blokada(runtime& rt) {
  rt.ui().show_message(
      {"Wciśnij ENTER ...", "OPCJA CHWILOWO NIEDOSTĘPNA !!!", buttons::ok, icon::none, 5000});
}

void bldbf(runtime& rt, std::string_view file) {
  rt.ui().show_message({"Wciśnij ENTER a potem uruchom program ponownie...",
                        "BRAK DOSTĘPU DO PLIKU: " + std::string(file), buttons::ok, icon::none, 0});
  // Without the file the program cannot go on, so the end follows as soon as the message returns.
  rt.tables().close_all();
  rt.request_end();
}

void koniec_pracy(runtime& rt, std::string_view) {
  // The window's place is taken while it is still there.
  auto window = rt.ui().main_window_state();
  rt.request_end();
  rt.tables().close_all();
  // With no window state to read, the scr_ variables keep their earlier values and those are
  // saved.
  if (window) {
    rt.vars().set("scr_h", static_cast<double>(window->height));
    rt.vars().set("scr_w", static_cast<double>(window->width));
    rt.vars().set("scr_t", static_cast<double>(window->top));
    rt.vars().set("scr_l", static_cast<double>(window->left));
  }
  // Saving has to come after the new values are set and before release_all, which erases the very
  // variables written here. geometry reads them back at the next start.
  save_mem(rt, "SCR.MEM", "scr_");
  release_all(rt);
}

// The short way out: unlike koniec_pracy it neither saves the window's place nor erases the
// variables.
void QUIT_FUN(runtime& rt) {
  rt.tables().close_all();
  rt.request_end();
}

}  // namespace hlv
