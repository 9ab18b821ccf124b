/*
 * Gathers the texts and values of the intake report into one intake_report, so that drawing it
 * needs no further decision about wording. make_intake_report() takes the intake from the given
 * state, the shop's lines and the checklist's captions through the runtime, and the time of intake
 * from its clock at the moment of the call. Fuel and notes pass through fuel_written() and
 * notes_lines(), as they do for the record, so paper and record agree.
 */
#include "intake/intake_report.h"

#include "family/core/helpers.h"
#include "family/program/installation.h"
#include "intake/list_k_o.h"

namespace hlv {

namespace {

std::string six_digits(int order) {
  return strzero(static_cast<double>(order), 6);
}

// A file may bring values other than 1 and -1; these print as empty, just as 0 does.
std::string sign_of(int v) {
  if (v == 1) return "+";
  if (v == -1) return "-";
  return {};
}

// What the record says of a pair: TAK exactly when its TAK button is selected.
std::string yes_no_text(const yes_no& p) {
  return p.tak ? "TAK" : "NIE";
}

}  // namespace

std::string report_pdf_name(int order) {
  return "z_" + six_digits(order) + ".pdf";
}

std::string signature_picture_name(int order) {
  return "z_" + six_digits(order) + "_podpis.png";
}

intake_report make_intake_report(runtime& rt, const report_order& o, const intake_state& s,
                                 const vehicle_picture& picture, const customer_signature& sig) {
  intake_report r;
  std::array<std::string, 3> lines = company_lines(rt);
  // Counts the lines kept, so that later ones move up over a blank one: "", "A", "B" gives "A",
  // "B" and an empty third.
  std::size_t n = 0;
  for (const std::string& l : lines)
    if (!trim(l).empty()) r.company[n++] = std::string(trim(l));
  r.title = "PROTOKÓŁ PRZYJĘCIA POJAZDU DO SERWISU";
  r.order = "Zlecenie nr " + std::to_string(s.order) + "/" + std::to_string(o.serwis) + " z dnia " +
            dtoc(o.data);
  r.when = "Przyjęcie: " + ttoc(rt.clock().now());

  int shown = 0;
  for (const damage_mark& m : s.marks)
    if (m.shown) {
      // Marks and count grow together, so the number printed under the facts equals the marks
      // handed over for the picture.
      r.marks.push_back(m);
      ++shown;
    }
  r.facts = {
      {"Pojazd", o.vehicle},
      {"Marka i model", o.model},
      {"Klient", o.customer},
      {"Doradca serwisowy", o.advisor},
      {"Stan licznika", std::to_string(s.odometer) + " km"},
      {"Stan paliwa", std::to_string(fuel_written(s)) + "%"},
      {"Jazda próbna", yes_no_text(s.test_drive)},
      {"Mycie pojazdu", yes_no_text(s.wash)},
      {"Sprzątanie wnętrza", yes_no_text(s.interior)},
      {"Zaznaczone uszkodzenia", std::to_string(shown)},
  };
  r.picture = picture;
  r.picture_caption = "Uszkodzenia zaznaczone na rysunku pojazdu";

  list_k_o items(rt);
  r.checklist_title = "LISTA KONTROLNA";
  r.state_heading = items.state_heading();
  r.consent_heading = items.consent_heading();
  for (const checklist_row& row : items.rows()) {
    report_check_row c;
    // The heading is set only on rows that have one above them and stays empty on the others, so
    // each row can be drawn without looking at its neighbours.
    if (row.heading_above) c.heading = items.groups()[static_cast<std::size_t>(row.group)].heading;
    c.number = row.number;
    c.caption = row.caption;
    // row.item counts from 1 and the table from 0, so item 14 reads checklist[13].
    const auto& values = s.checklist[static_cast<std::size_t>(row.item - 1)];
    c.state = sign_of(values[0]);
    c.consent = sign_of(values[1]);
    r.checklist.push_back(std::move(c));
  }

  r.notes_title = "UWAGI";
  r.notes = notes_lines(s.notes);
  // The placeholder goes into the report only; the state's notes stay empty and a record gets no
  // UWAGI line from it.
  if (r.notes.empty()) r.notes.push_back("(brak uwag)");
  r.statement =
      "Potwierdzam, że powyższy opis zgadza się ze stanem pojazdu w chwili przyjęcia do serwisu, "
      "i wyrażam zgodę na czynności zaznaczone w kolumnie ZGODA KLIENTA.";
  r.customer_signs = "Podpis klienta";
  r.advisor_signs = "Podpis doradcy serwisowego";
  r.signature = sig;
  r.continues = "Dalsze uwagi na następnej stronie.";
  r.continued = "Uwagi - ciąg dalszy (zlecenie nr " + std::to_string(s.order) + ")";
  r.page_word = "Strona";
  return r;
}

}  // namespace hlv
