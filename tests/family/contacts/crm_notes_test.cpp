// The contact note helpers: names, colours by status and due time, the copy between tables
// and the small text routines.
#include "family/contacts/crm_notes.h"

#include <gtest/gtest.h>

#include "family/program/comm_ini.h"
#include "family/tables/table_registry.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::test_env;

// Numbers 1 and 12 are the ends of the named categories, and 15 is the last named subcategory. The
// fallback of def_kat right-aligns the number, so 0, 13 and -4 end in the same column, while
// def_skat writes it without padding.
TEST(ContactNames, CategoriesSubCategoriesAndTheirUndefinedNumbers) {
  EXPECT_EQ(def_kat(1), "follow-up po sprzedaży");
  EXPECT_EQ(def_kat(12), "wpłata zaliczki");
  EXPECT_EQ(def_kat(0), "brak definicji -      0");
  EXPECT_EQ(def_kat(13), "brak definicji -     13");
  EXPECT_EQ(def_kat(-4), "brak definicji -     -4");
  EXPECT_EQ(def_skat(4), "kont.po jeździe próbn.");
  EXPECT_EQ(def_skat(15), "podzięk.za zakup");
  EXPECT_EQ(def_skat(16), "niezdefiniowany - 16");
  EXPECT_EQ(def_skat(0), "niezdefiniowany - 0");
}

// The texts come from variables that comm_ini fills, so it has to run first. They are read at each
// call, which is why the new op_kat5 shows at once. Numbers 11 and 12 have no long text here,
// although def_kat names 12, and 2.5 is not rounded to a neighbour.
TEST(ContactNames, LongCategoryTextsComeFromTheFamilyDefaults) {
  test_env env;
  comm_ini(env.rt);
  EXPECT_EQ(fun_crmk(env.rt, 3), " [ 3]  oferta");
  EXPECT_EQ(fun_crmk(env.rt, 10), " [10]  stracona sprzedaż");
  env.rt.vars().set("op_kat5", std::string("REKLAMACJE KLIENTÓW"));
  EXPECT_EQ(fun_crmk(env.rt, 5), " [ 5]  REKLAMACJE KLIENTÓW");
  for (double n : {0.0, 11.0, 12.0, 2.5}) EXPECT_EQ(fun_crmk(env.rt, n), "niezdefiniowana") << n;
}

TEST(ContactColours, ByStatusDueDayAndTime) {
  test_env env(datetime{date{2026, 3, 1}, 9, 30, 0});  // just after midnight of 28 February
  date today{2026, 3, 1}, yesterday{2026, 2, 28}, tomorrow{2026, 3, 2};
  struct row {
    const char* status;
    date due;
    const char* time;
    const char* system;
    rgb_color want;
  };
  // For NEW the due moment is compared with the clock at 09:30: an earlier or empty day is red,
  // today up to now is orange, later today yellow and a later day green. For OLD the system
  // decides instead, with DLR and WKS white and the others grey.
  const row rows[] = {
      {"NEW", yesterday, "23:00", "WKS", {255, 0, 0}},
      {"NEW", {}, "", "WKS", {255, 0, 0}},
      {"NEW", today, "00:00", "WKS", {192, 128, 0}},
      {"NEW", today, "09:30", "WKS", {192, 128, 0}},  // due from 09:30:00 on
      {"NEW", today, "09:31", "WKS", {255, 255, 0}},
      {"NEW", tomorrow, "00:00", "WKS", {0, 255, 0}},
      {"AKT", yesterday, "", "WKS", {0, 255, 255}},
      {"DEL", today, "", "SKL", {192, 192, 192}},
      {"OLD", today, "", "DLR", {255, 255, 255}},
      {"OLD", today, "", "WKS", {255, 255, 255}},
      {"OLD", today, "", "QRB", {240, 240, 240}},
      {"OLD", today, "", "", {240, 240, 240}},
  };
  for (const row& r : rows)
    EXPECT_EQ(fun_kol_stat(env.rt, r.status, r.due, r.time, r.system), r.want)
        << r.status << " " << dtoc(r.due) << " " << r.time << " " << r.system;
  // At midnight a note due at 00:00 has just been reached, while one due a minute earlier is
  // already red, because the day is compared before the time.
  env.clk.set(datetime{today, 0, 0, 0});
  EXPECT_EQ(fun_kol_stat(env.rt, "NEW", today, "00:00", "WKS"), (rgb_color{192, 128, 0}));
  EXPECT_EQ(fun_kol_stat(env.rt, "NEW", yesterday, "23:59", "WKS"), (rgb_color{255, 0, 0}));
}

TEST(ContactCopy, AppendsTheCurrentNoteWithItsRecordNumberAndKind) {
  test_env env;
  ASSERT_TRUE(create_table(env.rt, "crm", crm_structure()));
  ASSERT_TRUE(create_table(env.rt, "crm_kop", crm_copy_structure()));
  table* src = env.rt.tables().open("crm", {});
  table* dst = env.rt.tables().open("crm_kop", {});
  ASSERT_TRUE(src && dst);
  datetime reg{date{2026, 12, 1}, 8, 15, 0};
  // A first note that must not be copied. It also makes the copied one record 2, so a wrong record
  // number would show.
  ASSERT_TRUE(src->append({{"status", std::string("NEW")}}));
  ASSERT_TRUE(src->append({{"time_rej", reg},
                           {"user_rej", std::string("ADAM")},
                           {"ktr_opis", std::string("Jan Kowalski\nul. Polna 1")},
                           {"status", std::string("AKT")},
                           {"termin", date{2026, 12, 23}},
                           {"termin_g", std::string("09:30")},
                           {"kategoria", 5.0},
                           {"time_kon", reg}}));
  env.rt.vars().set("glob_tcrm", std::string("SRV"));
  // The copy takes the current record of crm, which is the one appended last. Selecting crm here
  // lets the check below show that the selection and the position survive the call.
  env.rt.tables().select("crm");
  ASSERT_TRUE(czyt_crm(env.rt, "crm", "crm_kop"));
  EXPECT_EQ(env.rt.tables().current(), src);
  EXPECT_EQ(src->recno(), 2);
  ASSERT_EQ(dst->reccount(), 1);
  EXPECT_EQ(dst->number("rekord"), 2);
  EXPECT_EQ(dst->text("typ_crm"), "SRV");
  for (const std::string& f : crm_copy_fields()) EXPECT_EQ(dst->get(f), src->get(f)) << f;
  // An unknown target table is reported by false, and the earlier copy stays the only one.
  EXPECT_FALSE(czyt_crm(env.rt, "crm", "nie_ma"));
  EXPECT_EQ(dst->reccount(), 1);
}

// Empty times are passed over, but at least one must be set. A single time before the day
// outweighs the others, and the limit is exact: 00:00:00 of the day counts, 23:59:59 of the day
// before does not.
TEST(ContactFirst, AllContactTimesOnOrAfterTheDay) {
  date day{2024, 2, 29};
  datetime none, before{date{2024, 2, 28}, 23, 59, 59}, on{day, 0, 0, 0},
      after{date{2024, 3, 1}, 8, 0, 0};
  EXPECT_FALSE(test_first_c(none, none, none, day));
  EXPECT_TRUE(test_first_c(on, none, none, day));
  EXPECT_TRUE(test_first_c(none, after, on, day));
  EXPECT_FALSE(test_first_c(on, after, before, day));
  EXPECT_FALSE(test_first_c(none, before, none, day));
}

// Codes of 17 and of 10 characters are accepted between two signs, one of 3 is not. With several
// signs the first code wins, so the text after the second sign is ignored.
TEST(ContactCodes, VehicleIdentificationOrCodeBetweenSigns) {
  EXPECT_EQ(ko_dlr("VIN #WVWZZZ1JZXW000001# z umowy"), "WVWZZZ1JZXW000001");
  EXPECT_EQ(ko_dlr("#AB12345678#"), "AB12345678");
  EXPECT_EQ(ko_dlr("x#AB12345678#WVWZZZ1J#"), "AB12345678");
  EXPECT_EQ(ko_dlr("#ABC#"), "");
  EXPECT_EQ(ko_dlr("bez znaku"), "");
  EXPECT_EQ(ko_dlr("#AB1234567"), "");  // the text ends before the closing sign
  EXPECT_EQ(ko_dlr(""), "");
}

TEST(ContactLists, FirstEntryWhoseFirstThreeCharactersMatch) {
  test_env env;
  comm_ini(env.rt);
  auto& v = env.rt.vars();
  // The search goes in number order, so ABC finds kls_3 and not kls_4, and it reaches up to
  // kls_50. The shorter "AB" in kls_2 does not match ABCDEF, and a blank key gives an empty text
  // even though kls_1 is blank too.
  v.set("kls_1", std::string("   "));
  v.set("kls_2", std::string("AB"));
  v.set("kls_3", std::string("ABC klient stały"));
  v.set("kls_4", std::string("ABC drugi"));
  v.set("kls_50", std::string("ZZZ ostatni"));
  EXPECT_EQ(cnv_kls(env.rt, "ABCDEF"), "ABC klient stały");
  EXPECT_EQ(cnv_kls(env.rt, "AB"), "AB");
  EXPECT_EQ(cnv_kls(env.rt, "ZZZ"), "ZZZ ostatni");
  EXPECT_EQ(cnv_kls(env.rt, "XYZ"), "");
  EXPECT_EQ(cnv_kls(env.rt, "   "), "");
  EXPECT_EQ(cnv_nzw(env.rt, "ABC"), "");  // created empty by the initialiser
  v.set("nzw_11", std::string("ABCnazwa"));
  EXPECT_EQ(cnv_nzw(env.rt, "ABC"), "ABCnazwa");
}

}  // namespace
}  // namespace hlv
