// The voivodeship of a postal code and the one-line texts about a contractor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/contractors/contractor_lookups.h"
#include "family/contractors/voivodeships.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/text/text_clean.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

// ask_kod is called without fill_kod before it. Its answers use plain letters, "dolnoslaskie",
// where the table's rows write "dolnośląskie". Several codes sit on both sides of a border inside
// one two-digit area: 67-200 and 67-100, or 38-244 and 38-245.
TEST(Voivodeships, RealTownsFallIntoTheirVoivodeship) {
  test::test_env env;
  // A note with two towns names the code of the row before it and then its own.
  struct {
    const char* code;  // a post office of the town
    const char* voivodeship;
  } towns[] = {
      {"50-001", "dolnoslaskie"},
      {"59-220", "dolnoslaskie"},  // Wrocław, Legnica
      {"67-200", "dolnoslaskie"},  // Głogów
      {"85-001", "kujawsko-pomorskie"},
      {"87-100", "kujawsko-pomorskie"},  // Bydgoszcz, Toruń
      {"89-500", "kujawsko-pomorskie"},  // Tuchola
      {"20-001", "lubelskie"},
      {"08-500", "lubelskie"},  // Lublin, Ryki
      {"65-001", "lubuskie"},
      {"66-400", "lubuskie"},  // Zielona Góra, Gorzów
      {"67-100", "lubuskie"},
      {"68-200", "lubuskie"},  // Nowa Sól, Żary
      {"90-001", "lodzkie"},
      {"26-300", "lodzkie"},  // Łódź, Opoczno
      {"96-100", "lodzkie"},  // Skierniewice
      {"00-950", "mazowieckie"},
      {"26-600", "mazowieckie"},  // Warszawa, Radom
      {"08-110", "mazowieckie"},
      {"96-500", "mazowieckie"},  // Siedlce, Sochaczew
      {"27-300", "mazowieckie"},  // Lipsko
      {"31-123", "malopolskie"},
      {"33-300", "malopolskie"},  // Kraków, Nowy Sącz
      {"34-500", "malopolskie"},
      {"38-300", "malopolskie"},  // Zakopane, Gorlice
      {"38-245", "malopolskie"},  // Sękowa
      {"45-001", "opolskie"},
      {"47-200", "opolskie"},  // Opole, Kędzierzyn
      {"35-001", "podkarpackie"},
      {"38-400", "podkarpackie"},  // Rzeszów, Krosno
      {"38-200", "podkarpackie"},
      {"38-244", "podkarpackie"},  // Jasło, Ożenna
      {"15-001", "podlaskie"},
      {"19-200", "podlaskie"},  // Białystok, Grajewo
      {"80-001", "pomorskie"},
      {"76-200", "pomorskie"},  // Gdańsk, Słupsk
      {"82-200", "pomorskie"},
      {"89-600", "pomorskie"},  // Malbork, Chojnice
      {"40-001", "slaskie"},
      {"34-300", "slaskie"},  // Katowice, Żywiec
      {"47-400", "slaskie"},  // Racibórz
      {"25-001", "swietokrzyskie"},
      {"27-600", "swietokrzyskie"},  // Kielce, Sandomierz
      {"26-110", "swietokrzyskie"},  // Skarżysko
      {"10-001", "warminsko-mazurskie"},
      {"82-300", "warminsko-mazurskie"},  // Olsztyn, Elbląg
      {"19-300", "warminsko-mazurskie"},  // Ełk
      {"61-001", "wielkopolskie"},
      {"64-920", "wielkopolskie"},  // Poznań, Piła
      {"77-400", "wielkopolskie"},
      {"89-300", "wielkopolskie"},  // Złotów, Wyrzysk
      {"70-001", "zachodniopomorskie"},
      {"75-001", "zachodniopomorskie"},  // Szczecin, Koszalin
      {"76-100", "zachodniopomorskie"},
      {"78-400", "zachodniopomorskie"},  // Sławno, Szczecinek
  };
  for (auto t : towns) EXPECT_EQ(ask_kod(env.rt, t.code), t.voivodeship) << t.code;
  // 08-000 has the right form, but no row covers it. Most of the others fail on form, such as a
  // dash that is missing or misplaced, or letters for digits.
  for (const char* none :
       {"08-000", "31 123", "", "311-23", "3-1234", "ab-cde", "31-123 Kraków", "31"})
    EXPECT_EQ(ask_kod(env.rt, none), "") << none;
  // The first six characters are matched: more are not looked at, and a code cut short
  // matches a pattern whose "*" stand where its characters are missing, but no digit there.
  struct {
    // "31-" is enough because only stars follow in its pattern, and "67-2" because its last digit
    // settles the matter. "38-24" stops before the digit that tells 38-244 from 38-245, and "08-"
    // before the one that tells 08-110 from 08-500.
    const char *code, *voivodeship;
  } short_or_long[] = {{"31-1234", "malopolskie"},
                       {"31-12", "malopolskie"},
                       {"31-", "malopolskie"},
                       {"38-1", "podkarpackie"},
                       {"38-2", ""},
                       {"38-24", ""},
                       {"08-", ""},
                       {"67-2", "dolnoslaskie"}};
  for (auto c : short_or_long) EXPECT_EQ(ask_kod(env.rt, c.code), c.voivodeship) << c.code;
}

// Tries all 100000 codes against the raw rows, without ask_kod. Two rows matching one code would
// make the answer depend on their order. No match at all is allowed, as for 08-000.
TEST(Voivodeships, TheTableCoversEveryCodeAtMostOnce) {
  test::test_env env;
  fill_kod(env.rt);
  const array& ko_po = std::get<array>(env.rt.vars().get("ko_po"));
  ASSERT_EQ(ko_po.rows(), voivodeship_rows);
  EXPECT_EQ(as_text(ko_po.at(1)), "5*-***:dolnośląskie");
  EXPECT_EQ(as_text(ko_po.at(157)), "78-***:zachodniopomorskie");
  std::vector<std::string> patterns;
  // Rows are numbered from 1, so the loop includes rows() itself.
  for (std::size_t r = 1; r <= ko_po.rows(); ++r) patterns.push_back(as_text(ko_po.at(r)));
  for (int n = 0; n < 100000; ++n) {
    // Leading zeros matter: 123 becomes "00123" and then "00-123".
    const std::string d = strzero(n, 5);
    const std::string code = d.substr(0, 2) + "-" + d.substr(2);
    int hits = 0;
    for (const auto& p : patterns) {
      // A row is six characters of pattern, a colon and the name, so a row whose colon is not at
      // index 6 counts as no match. The dash is compared like a digit.
      bool match = p[6] == ':';
      for (std::size_t i = 0; i < 6 && match; ++i) match = p[i] == '*' || p[i] == code[i];
      hits += match;
    }
    ASSERT_LE(hits, 1) << code;
  }
}

// The three tables the lookups read, each with the index they seek by, and a fourth that has
// nothing to do with them. That one is made current, so a test can see whether a lookup puts the
// selection back.
struct lookup_case : test::test_env {
  lookup_case() {
    odc = &test::make_table(*this, "odc",
                            "nip_n C(13), nazwa_1 C(40), zalega_0 N(12,2), zalega_1 N(12,2), "
                            "zalega_2 N(12,2), zalega_3 N(12,2), zalega_4 N(12,2)",
                            {{"nip", "nip_n"}});
    odz = &test::make_table(*this, "odz",
                            "kod N(6), odz_0_ks N(10,1), odz_1_ks N(10,1), odz_2_ks N(10,1), "
                            "odz_3_ks N(10,1), odz_4_ks N(10,1)",
                            {{"kod", "STR(kod,6)"}});
    ktrg = &test::make_table(*this, "ktrg", "typ C(1), kod N(6), opis C(30)",
                             {{"typ_kod", "typ+STR(kod,6)"}});
    other = &test::make_table(*this, "inne", "x C(1)");
    rt.tables().select(other->area());
  }
  table *odc, *odz, *ktrg, *other;
};

TEST(ContractorLookups, OverduePaymentsFromTheCentralDatabase) {
  lookup_case c;
  // The numbers are stored through cnv_nip, and the queries below write them differently, with no
  // dashes or spaces; both forms must meet in the same key. 0.004 is 0.00 at two decimals, so unit
  // 3 must not show up as a debt.
  ASSERT_TRUE(c.odc->append({{"nip_n", cnv_nip("676-234-56-78")},
                             {"nazwa_1", std::string("  Łukpol sp. z o.o. ")},
                             {"zalega_1", 120.5},
                             {"zalega_3", 0.004}}));
  ASSERT_TRUE(c.odc->append(
      {{"nip_n", cnv_nip("PL 677 001 12 22")}, {"nazwa_1", std::string("Rzetelny")}}));
  // A record with an empty number, which a query of blanks would find if it were sought at all.
  ASSERT_TRUE(c.odc->append({{"nip_n", std::string()}, {"nazwa_1", std::string("Bez NIP")}}));
  // The lookup has to seek by the index although none is active now, and must leave the order at 0
  // again, as the last line checks.
  c.odc->set_order(0);
  EXPECT_EQ(fun_zaleg(c.rt, "6762345678"),
            "Centr.baz.dan.> Łukpol sp. z o.o.   [1] 120.50 zł, \r\n\r\n");
  EXPECT_EQ(fun_zaleg(c.rt, "PL6770011222"),
            "Centr.baz.dan.> Rzetelny    - brak zaległości płatniczych\r\n\r\n");
  EXPECT_EQ(fun_zaleg(c.rt, "999"), "");
  EXPECT_EQ(fun_zaleg(c.rt, "  "), "");  // never the contractor without a number
  EXPECT_EQ(c.rt.tables().current(), c.other);
  EXPECT_EQ(c.odc->order(), 0);
}

TEST(ContractorLookups, ValuesPerUnitAndCategories) {
  lookup_case c;
  ASSERT_TRUE(c.odz->append({{"kod", 12.0},
                             {"odz_0_ks", 5.0},
                             {"odz_2_ks", 1250.25},
                             {"odz_3_ks", -4.0},
                             {"odz_4_ks", 7.0}}));
  // The number of the unit stands in characters 26 and 27, after 25 fillers.
  c.rt.vars().set("std_param", std::string(25, 'x') + "02");  // the installation is unit 2
  // The installation's own unit 2 is left out unless "TAK" is given. Unit 1 at zero and unit 3 at
  // -4.0 appear in neither text. 1250.25 shows as 1250.3 because the field has one decimal.
  EXPECT_EQ(info_odz(c.rt, 12), " 5.0[0] 7.0[4]");
  EXPECT_EQ(info_odz(c.rt, 12, "TAK"), " 5.0[0] 1250.3[2] 7.0[4]");
  EXPECT_EQ(info_odz(c.rt, 13), "");

  ASSERT_TRUE(
      c.ktrg->append({{"typ", std::string("B")}, {"kod", 3.0}, {"opis", std::string(" Flota ")}}));
  ASSERT_TRUE(
      c.ktrg->append({{"typ", std::string("B")}, {"kod", 30.0}, {"opis", std::string("VIP")}}));
  ASSERT_TRUE(
      c.ktrg->append({{"typ", std::string("C")}, {"kod", 4.0}, {"opis", std::string("Inny typ")}}));
  // The texts follow the order of the arguments, each trimmed and followed by ", ". Code 4 exists
  // only under type C and the zeros match nothing, so they add nothing. STR in the key keeps 3 and
  // 30 apart.
  EXPECT_EQ(fun_ktrg(c.rt, "B", 30, 4, 3, 0, 0), "VIP, Flota, ");
  EXPECT_EQ(fun_ktrg(c.rt, "B", 1, 2, 4, 5, 6), "");
  EXPECT_EQ(c.rt.tables().current(), c.other);
}

}  // namespace
}  // namespace hlv
