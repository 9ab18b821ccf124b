/*
 * Turns note data into what lists show (category texts, colours, codes) and copies notes from one
 * table to another. For the copy, crm_field_text gives both table structures their common fields,
 * crm_copy_fields names the same fields for czyt_crm, and czyt_crm adds the source record number
 * and the kind. The helpers keep no changing state of their own; those given a runtime read its
 * variables, clock or tables.
 */
#include "family/contacts/crm_notes.h"

#include <cmath>
#include <cstdio>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/module_table.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

// The whole number as the family's code writes it in names: no blanks, no decimals.
std::string whole(double number) {
  return std::string(trim(str(number, 20)));
}

// A fraction or a NaN fails the comparison with its floor, so a caller may cast an accepted number
// to int and use it as an index.
bool is_whole_in(double number, int first, int last) {
  return number == std::floor(number) && number >= first && number <= last;
}

}  // namespace

std::string def_kat(double number) {
  static const char* const names[] = {"follow-up po sprzedaży",
                                      "kontakt",
                                      "oferta",
                                      "umowa",
                                      "reklamacja",
                                      "jazda testowa",
                                      "wizyta w serwisie",
                                      "sprzedaż",
                                      "wydanie pojazdu",
                                      "stracona sprzedaż",
                                      "inne",
                                      "wpłata zaliczki"};
  // The names start at index 0 and the numbers at 1: 3 gives names[2], "oferta".
  if (is_whole_in(number, 1, 12)) return names[static_cast<int>(number) - 1];
  // The number keeps its width of six here, while def_skat writes it trimmed.
  return "brak definicji - " + str(number, 6);
}

std::string def_skat(double number) {
  static const char* const names[] = {"rozmowa handlowa",
                                      "wizyta u klienta",
                                      "wizyta u nas",
                                      "kont.po jeździe próbn.",
                                      "kontakt po ofercie",
                                      "kontakt po zdarzeniu",
                                      "akcja serwis.info.",
                                      "mailing",
                                      "korespondencja",
                                      "ankieta",
                                      "impreza (zaproszenie)",
                                      "dni otwarte",
                                      "monit",
                                      "podzięk.za zamów.",
                                      "podzięk.za zakup"};
  if (is_whole_in(number, 1, 15)) return names[static_cast<int>(number) - 1];
  return "niezdefiniowany - " + whole(number);
}

std::string fun_crmk(const runtime& rt, double number) {
  // Categories 11 and 12 have texts in the defaults, but lists of this kind never offered
  // them.
  if (!is_whole_in(number, 1, 10)) return "niezdefiniowana";
  return " [" + str(number, 2) + "]  " + rt.vars().text("op_kat" + whole(number));
}

rgb_color fun_kol_stat(const runtime& rt, std::string_view status, const date& due,
                       std::string_view due_time, std::string_view system) {
  std::string_view s = rtrim(status);
  if (s == "NEW") {
    // The clock is read once for both the day and the time, so midnight cannot fall between the
    // two.
    datetime now = rt.clock().now();
    date today = now.day();
    // An empty due date lies before every day, as the family's dates compare.
    if (due.empty() || due < today) return {255, 0, 0};
    // Text order decides within the day. At 14:30:00 a due time of "14:30" is already past,
    // because a text sorts before a longer one that begins with it; an empty due time is past for
    // the same reason.
    if (due == today) {
      char clock_text[16];
      std::snprintf(clock_text, sizeof clock_text, "%02d:%02d:%02d", now.hour(), now.minute(),
                    now.second());
      return due_time < std::string_view(clock_text) ? rgb_color{192, 128, 0}
                                                     : rgb_color{255, 255, 0};
    }
    return {0, 255, 0};
  }
  if (s == "AKT") return {0, 255, 255};
  if (s == "DEL") return {192, 192, 192};
  std::string_view code = trim(system);
  // The code is looked for as a piece of the list. An empty code has to be ruled out first, since
  // an empty text is found in any other.
  if (!code.empty() && std::string_view("DLR,WKS").find(code) != std::string_view::npos)
    return {255, 255, 255};
  return {240, 240, 240};
}

// A field added here must also stand in crm_field_text, and the reverse: czyt_crm skips a name
// that either table lacks, so a mismatch loses the value without an error. user_kon and stamp_upd
// are not in the list and so are not copied.
const std::vector<std::string>& crm_copy_fields() {
  static const std::vector<std::string> fields = {
      "time_rej",  "user_rej",  "kontrahent", "ktr_opis",  "kontr_lok", "system",   "status",
      "osoba",     "tel_osoba", "tresc",      "tresc_akt", "tresc_kon", "termin",   "termin_g",
      "przeznacz", "pracownik", "prac_opis",  "kategoria", "sub_kat",   "kat_opis", "priorytet",
      "dotyczy",   "poziom",    "jak_in",     "jak_out",   "user_upd",  "time_upd", "czas",
      "klasa_1",   "klasa_2",   "klasa_3",    "klasa_4",   "klasa_5",   "zlecenie", "kontr_kat",
      "time_prev", "time_next", "time_kon"};
  return fields;
}

namespace {

const char* const crm_field_text =
    "time_rej T, user_rej C(4), kontrahent N(10), ktr_opis M, kontr_lok N(4), system C(3), "
    "status C(3), osoba C(40), tel_osoba C(20), tresc M, tresc_akt M, tresc_kon M, termin D, "
    "termin_g C(5), przeznacz C(4), pracownik N(6), prac_opis C(40), kategoria N(2), "
    "sub_kat N(2), kat_opis C(40), priorytet N(1), dotyczy C(40), poziom N(1), jak_in N(1), "
    "jak_out N(1), user_upd C(4), time_upd T, czas N(6), klasa_1 C(3), klasa_2 C(3), "
    "klasa_3 C(3), klasa_4 C(3), klasa_5 C(3), zlecenie N(10), kontr_kat C(3), time_prev T, "
    "time_next T, time_kon T";

}  // namespace

// DTOS writes a date as year, month, day, so the first key sorts by due day and then by due time,
// the second by status and then by due day.
table_structure crm_structure() {
  return module_structure(std::string(crm_field_text) + ", user_kon C(4), stamp_upd C(14)",
                          {{"termin", "DTOS(termin)+termin_g"}, {"status", "status+DTOS(termin)"}});
}

// STR pads the record number to ten characters, so within one kind the text order of the key is
// the numeric order of the records.
table_structure crm_copy_structure() {
  return module_structure(std::string(crm_field_text) + ", rekord N(10), typ_crm C(3)",
                          {{"rekord", "typ_crm+STR(rekord,10)"}});
}

bool czyt_crm(runtime& rt, std::string_view source, std::string_view target) {
  table_registry& reg = rt.tables();
  table* from = reg.find(source);
  table* to = reg.find(target);
  if (!from || !to) return false;
  // The record number is taken while the source still stands on the note to be copied; it becomes
  // the copy's rekord.
  long rec = from->recno();
  field_values copy;
  for (const std::string& f : crm_copy_fields())
    if (from->structure().field_index(f) >= 0 && to->structure().field_index(f) >= 0)
      copy.emplace_back(f, from->get(f));
  copy.emplace_back("rekord", static_cast<double>(rec));
  copy.emplace_back("typ_crm", rt.vars().text("glob_tcrm"));
  // One append holds the whole copy, so that a failed write leaves no blank note behind.
  reg.select(target);
  bool ok = to->append(copy);
  // The source is selected again whether or not the append succeeded.
  reg.select(source);
  return ok;
}

// Only the days are compared, so a contact at any hour of `day` itself still passes. Empty times
// are skipped once at least one is filled.
bool test_first_c(const datetime& t1, const datetime& t2, const datetime& t3, const date& day) {
  if (t1.empty() && t2.empty() && t3.empty()) return false;
  for (const datetime* t : {&t1, &t2, &t3})
    if (!t->empty() && t->day() < day) return false;
  return true;
}

// Only the first "#" can open a code. The closing one must stand exactly 18 or 11 places after it:
// in "#ABCDEFGHIJ#" it is 11 places on, which gives the ten characters between. The longer
// distance is tried first, so it wins when both places hold a "#".
std::string ko_dlr(std::string_view text) {
  std::size_t hash = text.find('#');
  if (hash == std::string_view::npos) return {};
  auto sign_at = [&](std::size_t after) {
    return hash + after < text.size() && text[hash + after] == '#';
  };
  if (sign_at(18)) return std::string(text.substr(hash + 1, 17));
  if (sign_at(11)) return std::string(text.substr(hash + 1, 10));
  return {};
}

namespace {

// Entries are numbered from 1, and blank ones are passed over without ending the search. A key
// longer than three characters is cut to three; a shorter one, such as "AB", matches only an entry
// that is exactly "AB". An empty key matches nothing.
std::string first_with_key(const runtime& rt, const char* prefix, int count, std::string_view key) {
  std::string_view wanted = key.substr(0, 3);
  for (int i = 1; i <= count; ++i) {
    std::string entry = rt.vars().text(prefix + std::to_string(i));
    if (trim(entry).empty()) continue;
    if (std::string_view(entry).substr(0, 3) == wanted) return entry;
  }
  return {};
}

}  // namespace

std::string cnv_kls(const runtime& rt, std::string_view key) {
  return first_with_key(rt, "kls_", 50, key);
}

std::string cnv_nzw(const runtime& rt, std::string_view key) {
  return first_with_key(rt, "nzw_", 11, key);
}

}  // namespace hlv
