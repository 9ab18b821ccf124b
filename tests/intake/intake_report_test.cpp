// What the intake report says, decided before anything is drawn.
#include "intake/intake_report.h"

#include <gtest/gtest.h>

#include "family/program/installation.h"
#include "intake/akt_zlec.h"
#include "support/intake_env.h"
#include "support/intake_screens.h"

namespace hlv {
namespace {

// Gives the value of the first fact carrying this label. An absent label yields "(none)", so a
// renamed or dropped fact shows up as a readable mismatch.
std::string fact(const intake_report& r, const std::string& label) {
  for (const report_fact& f : r.facts)
    if (f.label == label) return f.value;
  return "(none)";
}

TEST(IntakeReportContent, SaysWhatTheRecordSays) {
  test::intake_env env;
  set_company_lines(env.rt, {"Auto-Serwis", "", "00-001 Warszawa"});
  intake_state s;
  s.order = 4711;
  s.odometer = 98765;
  s.fuel = {false, true, true, false, false};  // 75 and 50 selected: the record says 75
  s.test_drive = {true, true};                 // both selected: TAK
  s.wash = {false, false};                     // none: NIE
  // The second member of a pair stands for NIE and the first for TAK, so this selection and the
  // empty wash pair above both read NIE in the report.
  s.interior = {false, true};
  s.checklist[0] = {1, -1};
  s.checklist[1] = {5, 0};  // a value from a notes file: shown as not marked
  // The third member tells whether a mark is switched on. Of these three the middle one is off, so
  // the report counts "2" and keeps the other two in their order.
  s.marks = {{10, 20, true}, {30, 40, false}, {50, 60, true}};
  // The heading draws on both arguments: 4711 comes from the state, while the "/1" and the date
  // 2026.12.20 come from this header.
  intake_report r = make_intake_report(env.rt,
                                       {1, date{2026, 12, 20}, "WE 12345 - osobowy",
                                        "Skoda Octavia", "[1201] - Jan Kowalski", "Jan Nowak"},
                                       s, {}, {});
  EXPECT_EQ(r.company[0], "Auto-Serwis");
  EXPECT_EQ(r.company[1], "00-001 Warszawa");  // an empty line leaves no gap
  EXPECT_EQ(r.company[2], "");
  EXPECT_EQ(r.order, "Zlecenie nr 4711/1 z dnia 2026.12.20");
  EXPECT_EQ(r.when, "Przyjęcie: 2026.12.22 09:30:00");
  EXPECT_EQ(fact(r, "Pojazd"), "WE 12345 - osobowy");
  EXPECT_EQ(fact(r, "Marka i model"), "Skoda Octavia");
  EXPECT_EQ(fact(r, "Klient"), "[1201] - Jan Kowalski");
  EXPECT_EQ(fact(r, "Doradca serwisowy"), "Jan Nowak");
  EXPECT_EQ(fact(r, "Stan licznika"), "98765 km");
  EXPECT_EQ(fact(r, "Stan paliwa"), "75%");
  EXPECT_EQ(fact(r, "Jazda próbna"), "TAK");
  EXPECT_EQ(fact(r, "Mycie pojazdu"), "NIE");
  EXPECT_EQ(fact(r, "Sprzątanie wnętrza"), "NIE");
  EXPECT_EQ(fact(r, "Zaznaczone uszkodzenia"), "2");
  EXPECT_EQ(r.marks, (std::vector<damage_mark>{{10, 20, true}, {50, 60, true}}));
  ASSERT_EQ(r.checklist.size(), 14u);
  EXPECT_EQ(r.checklist[0].heading, "OCENA WNĘTRZA");
  EXPECT_EQ(r.checklist[0].state, "+");
  EXPECT_EQ(r.checklist[0].consent, "-");
  // A heading is given only on the item that opens a group. Index 1 lies inside the first group
  // and stays blank; index 5, the sixth item, opens the next.
  EXPECT_EQ(r.checklist[1].heading, "");
  EXPECT_EQ(r.checklist[1].state, "");
  EXPECT_EQ(r.checklist[5].heading, "OCENA ZEWNĘTRZNA - POZIOM 0");
  // Empty notes produce one placeholder line, not an empty list.
  EXPECT_EQ(r.notes, std::vector<std::string>{"(brak uwag)"});

  s.notes = "Pierwsza\r\n" + std::string(60, 'x') + "\r\n";
  // The header is left at its defaults because only the notes are checked from here on.
  r = make_intake_report(env.rt, {}, s, {}, {});
  // The notes as the record's UWAGI lines carry them to the office.
  EXPECT_EQ(r.notes, notes_lines(s.notes));
}

TEST(IntakeReportContent, SignatureStrokesStayWithinTheAreaAndTheCardStartsUnsigned) {
  test::intake_env env;
  c_zlec rows;
  test::no_checklist nav;
  akt_zlec card(env.rt, rows, nav, 4711, 2);
  card.open();
  EXPECT_TRUE(card.signature().empty());
  EXPECT_TRUE(card.report().signature.empty());
  card.sign({});  // a tap that drew nothing
  EXPECT_TRUE(card.signature().empty());
  // Each coordinate is clamped on its own and no point is dropped: -5 becomes 0, and 700 and 250
  // become the last column and row, while {100, 100} passes unchanged.
  card.sign({{-5, 10}, {700, 250}, {100, 100}});
  ASSERT_EQ(card.signature().strokes.size(), 1u);
  EXPECT_EQ(card.signature().strokes[0],
            (signature_stroke{{0, 10}, {signature_width - 1, signature_height - 1}, {100, 100}}));
  EXPECT_EQ(card.report().signature.strokes, card.signature().strokes);
  // The order number is padded to six digits in both file names, 4711 giving z_004711.
  EXPECT_EQ(card.report_file(), env.rt.resolve("doks_000012\\z_004711.pdf"));
  EXPECT_EQ(card.signature_file(), env.rt.resolve("doks_000012\\z_004711_podpis.png"));
  card.clear_signature();
  EXPECT_TRUE(card.report().signature.empty());
}

}  // namespace
}  // namespace hlv
