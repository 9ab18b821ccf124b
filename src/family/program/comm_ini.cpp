/*
 * Start-up fills the runtime's variables with defaults, lets saved settings files replace some of
 * them, and sets up the main window. The variables in rt.vars() are the shared state: each step
 * writes them, and later steps and the rest of the program read them. Within a step a default
 * comes before the restore of its file, so a missing file leaves usable values. The window is set
 * up twice, since its full caption needs the company lines that are loaded in between.
 */
#include "family/program/comm_ini.h"

#include <algorithm>

#include "family/core/environment.h"
#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/files/mem_file.h"
#include "family/program/installation.h"
#include "family/text/code_sets.h"

namespace hlv {

namespace {

// A one-row array indexed from 1: red, green, blue.
array rgb(double r, double g, double b) {
  array a(1, 3);
  a.at(1, 1) = r;
  a.at(1, 2) = g;
  a.at(1, 3) = b;
  return a;
}

// A one-column array; col counts from 0 and the array from 1, so col[0] lands in element 1.
// Letters are stored as numbers.
array letter_array(const letter_column& col) {
  array a(col.size(), 1);
  for (std::size_t i = 0; i < col.size(); ++i) a.at(i + 1) = static_cast<double>(col[i]);
  return a;
}

void identity(runtime& rt) {
  auto& v = rt.vars();
  v.set("ap_name", std::string(family_name));
  v.set("ap_ver", std::string(family_version));
  v.set("ap_ver_data", std::string("2008.01.10"));
  // Restored after the three assignments, so values from the file win over the built-in ones.
  if (mem_exists(rt, "VERSION")) restore_mem(rt, "VERSION");
}

void family_globals(runtime& rt) {
  auto& v = rt.vars();
  date today = rt.clock().today();
  v.set("fisk_ek", false);
  v.set("glob_line", std::string());
  v.set("glob_sn", 4.0);
  v.set("glob_er_ops", std::string());
  v.set("glob_out", true);
  v.set("glob_bar", std::string());
  v.set("glob_rab_kw", 0.0);
  v.set("glob_lang", std::string("PL"));
  // A start on 2012.12.31 gives "Faktura VAT", one on 2013.01.01 gives "Faktura".
  v.set("fk_naz", std::string(today < ctod("2013.01.01") ? "Faktura VAT" : "Faktura"));
  v.set("fk_dec", std::string("X"));
  v.set("glob_open", std::string("SELECT"));
  v.set("glob_delay", 1.0);
  v.set("hopen", value{});
  v.set("hftpsession", value{});
}

void geometry(runtime& rt) {
  auto& v = rt.vars();
  v.set("min_width", 750.0);
  v.set("min_height", 30.0);
  v.set("scr_h", 60.0);
  v.set("scr_w", v.number("min_width"));
  v.set("scr_l", 10.0);
  v.set("scr_t", 100.0);
  v.set("first", true);
  // first stays true unless a saved SCR file exists and loads; a file that fails to load counts as
  // a first start.
  if (mem_exists(rt, "SCR") && restore_mem(rt, "SCR") == mem_load::loaded) v.set("first", false);
  v.set("scr_800", true);
}

// Turns the variables set by geometry into whole numbers with lower limits. With the defaults,
// left 10 is raised to 20, top stays 100, the minimum height is 30 - 20 = 10 and the minimum width
// 750 - 300 = 450. Height and width are taken without a limit.
main_window_setup window_setup(const runtime& rt, std::string caption) {
  const auto& v = rt.vars();
  main_window_setup w;
  w.caption = std::move(caption);
  w.top = static_cast<int>(std::max(v.number("scr_t"), 100.0));
  w.left = static_cast<int>(std::max(v.number("scr_l"), 20.0));
  w.height = static_cast<int>(v.number("scr_h"));
  w.width = static_cast<int>(v.number("scr_w"));
  w.min_height = static_cast<int>(std::max(v.number("min_height") - 20, 10.0));
  w.min_width = static_cast<int>(std::max(v.number("min_width") - 300, 300.0));
  return w;
}

void run_state(runtime& rt) {
  auto& v = rt.vars();
  date today = rt.clock().today();
  v.set("glob_err", true);
  v.set("glob_dzis", today);
  v.set("stat_kor", std::string());
  v.set("glob_rep", false);
  v.set("glob_elp", 0.0);
  v.set("sys_info", std::string());
  v.set("glob_ecrm", std::string("N"));
  v.set("rep_this", false);

  // VAT rates by the start date, or the German ones where the installation says so.
  double a, b, c;
  // The mere presence of LANG.GER decides; its content is not read here, and it takes precedence
  // over the date.
  bool german = find_existing(rt.resolve("LANG.GER")).has_value();
  if (german) {
    a = 19, b = 7, c = 0;
  } else if (today < ctod("2011.01.01")) {
    a = 22, b = 7, c = 3;
  } else {
    a = 23, b = 8, c = 5;
  }
  v.set("glob_vat_a", a);
  v.set("glob_vat_b", b);
  v.set("glob_vat_c", c);
  // Rates are padded to two digits: 23, 8 and 5 give "23,08,05,00,-1,-2". The German list leaves
  // out the extra "00" because its third rate already supplies it: "19,07,00,-1,-2".
  v.set("glob_vat_lista", strzero(a, 2) + "," + strzero(b, 2) + "," + strzero(c, 2) + "," +
                              (german ? "-1,-2" : "00,-1,-2"));

  array stopka(10, 3);
  // Every row starts as an empty text and two zeros, so readers find the right type in each
  // column.
  for (std::size_t r = 1; r <= 10; ++r) {
    stopka.at(r, 1) = std::string();
    stopka.at(r, 2) = 0.0;
    stopka.at(r, 3) = 0.0;
  }
  v.set("vat_stopka", stopka);
  v.set("vat_tr", array(1, 3));
  v.set("vat_tr_lp", 0.0);
  v.set("vat_tr_typ", std::string("N"));
  v.set("vat_sum_netto", 0.0);
  v.set("vat_sum_vat", 0.0);
  v.set("vat_sum_brutto", 0.0);

  v.set("col_back", rgb(214, 214, 214));
  v.set("col_fore", rgb(0, 0, 0));
  v.set("col_sort", rgb(206, 204, 187));
  v.set("col_fczyt", rgb(0, 0, 0));
  v.set("col_bczyt", rgb(255, 0, 0));

  // Blanks of fixed width stand in until KONTO replaces them: 13 for the number, 40 for the
  // others.
  v.set("kk_numer", std::string(13, ' '));
  for (const char* n : {"kk_regon", "kk_pesel", "kk_konto_1", "kk_konto_2", "kk_konto_3"})
    v.set(n, std::string(40, ' '));
  if (mem_exists(rt, "KONTO")) restore_mem(rt, "KONTO");

  v.set("tabk_b1", std::string("NBP"));
  v.set("tabk_b2", std::string("Bank nr 2"));
  v.set("tabk_b3", std::string("Bank nr 3"));
  // An existing table is read over the three names above; without one, a file is created from
  // them, so the next start finds it.
  if (mem_exists(rt, "TAB_KUR"))
    restore_mem(rt, "TAB_KUR");
  else
    save_mem(rt, "TAB_KUR", "tabk_");

  v.set("akt_rok", 0.0);
  v.set("akt_mies", 0.0);
  v.set("akt_list", std::string(4, ' '));
  v.set("akt_prac", 0.0);

  v.set("s_npl", letter_array(s_npl));
  v.set("s_win", letter_array(s_win));
  v.set("s_lat", letter_array(s_lat));
  v.set("s_maz", letter_array(s_maz));

  // "W" makes sprawdz_druk ask for a printer, and "L" is one of the four code sets that ldr
  // accepts unchanged.
  v.set("pri_prn", std::string("W"));
  v.set("pd_wdrv", false);
  v.set("pd_tppl", std::string("L"));
}

void header_lines(runtime& rt) {
  installation_settings inst = load_installation(rt);
  // The file holds these lines in code set "L", while the running program expects "W", so this
  // conversion must happen exactly once per load.
  set_company_lines(rt, {cnv_pl(inst.header[0], "L", "W"), cnv_pl(inst.header[1], "L", "W"),
                         cnv_pl(inst.header[2], "L", "W")});
  // Host and port devices become variables; the password hashes in inst are not copied and go away
  // with it.
  rt.vars().set("inst_host", std::string(trim(inst.host)));
  // load_installation admits just dev_com and dev_lpt names ending in digits, so this loop cannot
  // overwrite other variables.
  for (const auto& [name, device] : inst.port_devices)
    rt.vars().set(name, std::string(trim(device)));
}

void categories(runtime& rt) {
  auto& v = rt.vars();
  v.set("letters", std::string("1234567890qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"));
  static const char* const op[] = {"follow-up (po sprzed.)",
                                   "kontakt",
                                   "oferta",
                                   "umowa",
                                   "REKLAMACJA",
                                   "jazda testowa",
                                   "wizyta w serwisie",
                                   "sprzedaż ",
                                   "wydanie pojazdu",
                                   "stracona sprzedaż",
                                   "inne",
                                   "wpłata zaliczki"};
  // The position in the list becomes part of the name: op_kat5 is "REKLAMACJA". Inserting or
  // moving an entry renumbers those after it, and the loop bound must match the list length. The
  // kt_kat list below works the same way.
  for (int i = 0; i < 12; ++i) v.set("op_kat" + std::to_string(i + 1), std::string(op[i]));
  static const char* const kt[] = {"rozmowa handlowa",
                                   "u klienta (wizyta)",
                                   "u nas (wizyta)",
                                   "kontakt po jeździe próbnej",
                                   "kontakt po ofercie",
                                   "kontakt po zdarzeniu - inne",
                                   "akcja serwisowa (zawiadomienie)",
                                   "mailing",
                                   "korespondencja",
                                   "ankieta",
                                   "impreza (zaproszenie)",
                                   "dni otwarte",
                                   "monit",
                                   "podziękowanie za zamówienie",
                                   "podziękowanie za zakup"};
  for (int i = 0; i < 15; ++i) v.set("kt_kat" + std::to_string(i + 1), std::string(kt[i]));
  for (int i = 1; i <= 11; ++i) v.set("nzw_" + std::to_string(i), std::string());
}

}  // namespace

std::string family_caption(const runtime& rt) {
  return std::string("(") + family_name + " " + family_version + ") (" + header_text(rt) + ")";
}

// The order matters: geometry must precede the first window_setup, which reads its scr_ and min_
// variables, and header_lines must precede family_caption, which reads the company lines.
void comm_ini(runtime& rt) {
  all_sets(rt);        // a
  identity(rt);        // b
  family_globals(rt);  // c
  geometry(rt);        // d
  rt.ui().setup_main_window(
      window_setup(rt, std::string(family_name) + " " + family_version));  // e
  run_state(rt);                                                           // f
  header_lines(rt);                                                        // g
  rt.ui().setup_main_window(window_setup(rt, family_caption(rt)));         // h
  categories(rt);                                                          // i
}

}  // namespace hlv
