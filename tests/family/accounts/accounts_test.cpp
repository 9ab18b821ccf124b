// Account numbers and patterns, the VAT summary and the accounting export package.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "family/accounts/account_patterns.h"
#include "family/accounts/accounting_export.h"
#include "family/accounts/vat_summary.h"
#include "family/core/number_text.h"
#include "family/tables/table_registry.h"
#include "support/message_matcher.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::test_env;

TEST(AccountPatterns, FillKnt) {
  EXPECT_EQ(fill_knt("201            "), "201-0000-000000");
  EXPECT_EQ(fill_knt("201 12   3"), "201-1200-300000");  // positions 4 and 9 become dashes
  EXPECT_EQ(fill_knt("7"), "700-0000-000000");
  EXPECT_EQ(fill_knt("201-0001-000012"), "201-0001-000012");
}

TEST(AccountPatterns, TestZgodMatchesAndChecksTheLevelWhenStrict) {
  struct {
    const char* account;
    const char* pattern;
    bool loose, strict;
  } cases[] = {
      {"201-0001-000000", "201", true, false},  // analytic account, synthetic pattern
      {"201-0000-000000", "201", true, true},
      {"201-0001-000000", "201-0001", true, true},
      {"201-0000-000000", "201-0000", true, false},  // synthetic, not first level
      {"201-0001-000005", "201-0001", true, false},  // second level
      {"201-0001-000005", "201-0001-000005", true, true},
      {"201-0001-000000", "201-0001-000000", true, false},  // only first level
      {"201-0000-000005", "201-???\?-000005", true, true},
      {"202-0001-000005", "201-???\?-000005", false, false},
      {"201-0001-000005", "2?1", true, false},
      {"201-0001-000005", "201 0001", false, false},     // a blank is no wildcard
      {"201-0001-000000", "201-0001     ", true, true},  // a field's trailing blanks
      {"201-0001-000005", "", true, true},
  };
  for (auto c : cases) {
    EXPECT_EQ(test_zgod(c.account, c.pattern), c.loose) << c.account << " " << c.pattern;
    EXPECT_EQ(test_zgod(c.account, c.pattern, true), c.strict) << c.account << " " << c.pattern;
  }
}

TEST(AccountPatterns, TestZgod4RequiredAndExcludedPairs) {
  const std::string any(any_account);
  for (const char* acc : {"201-0001-000000", "700-0000-000000", "   -    -      "})
    EXPECT_TRUE(test_zgod4(acc, any, any, any, any)) << acc;
  // Only "???-????-??????" is no pattern; an empty one is a pattern that every account
  // matches, so as a required one it lets everything through and as an excluded one nothing.
  const char* no = any.c_str();
  struct {
    const char *a, *b, *c, *d;
    bool result;
  } cases[] = {
      {"201", "202", no, no, true},              // either required one
      {"202", "203", no, no, false},             // neither
      {"201", no, no, no, true},                 // a alone given
      {no, "202", no, no, false},                // b alone given, not matched
      {"", "202", no, no, true},                 // both given, the empty a matched
      {"202", "", no, no, true},                 // both given, the empty b matched
      {"2", no, "201-0001", no, false},          // excluded by c
      {"2", no, "201-0002", "201-0001", false},  // excluded by d
      {"2", no, "201-0002", "201-0003", true},
      {"2", no, no, "", false},  // the empty d excludes every account
      {"", "", "", "", false},
  };
  for (auto c : cases)
    EXPECT_EQ(test_zgod4("201-0001-000007", c.a, c.b, c.c, c.d), c.result)
        << c.a << "|" << c.b << "|" << c.c << "|" << c.d;
}

TEST(AccountPatterns, TestKatFindsTheMostSpecificPatternOfTheCategory) {
  test_env env;
  table& kats = test::make_table(env, "kats", "kat C(2), wzor C(15)", {{"kat", "kat+wzor"}});
  for (const char* row : {"01201-???\?-??????", "01201-0001-??????", "01201-0001-000012",
                          "02201-00?\?-??????", "01??\?-???\?-??????"})
    ASSERT_TRUE(kats.append({{"kat", std::string(row, 2)}, {"wzor", std::string(row + 2)}}));
  ASSERT_TRUE(kats.set_order(1));
  table& other = test::make_table(env, "inne", "x C(1)");
  env.rt.tables().select(other.area());

  EXPECT_EQ(test_kat(env.rt, "201-0001-000012", "01"), "201-0001-000012");  // the account
  EXPECT_EQ(test_kat(env.rt, "201-0001-000099", "01"), "201-0001-??????");
  EXPECT_EQ(test_kat(env.rt, "201-0002-000099", "01"), "201-???\?-??????");
  EXPECT_EQ(test_kat(env.rt, "490-0002-000099", "01"), "??\?-???\?-??????");
  EXPECT_EQ(test_kat(env.rt, "201-0011-000001", "02"), "201-00?\?-??????");
  EXPECT_EQ(test_kat(env.rt, "202-0011-000001", "02"), " ");
  EXPECT_EQ(get_kat(env.rt, "03", "201-0001-000012", "unused"), " ");
  EXPECT_EQ(env.rt.tables().current(), &other);
}

struct vat_case : test_env {
  vat_case() {
    rt.vars().set("glob_vat_a", 23.0);
    rt.vars().set("glob_vat_b", 8.0);
  }
  void input(std::string_view type, std::vector<std::array<double, 3>> rows) {
    array tr(std::max<std::size_t>(rows.size(), 1), 3);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < 3; ++c) tr.at(r + 1, c + 1) = rows[r][c];
    rt.vars().set("vat_tr", tr);
    rt.vars().set("vat_tr_lp", static_cast<double>(rows.size()));
    rt.vars().set("vat_tr_typ", std::string(type));
    fill_stopka(rt);
  }
  // The filled rows as "rate net vat".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    const array& s = std::get<array>(rt.vars().get("vat_stopka"));
    for (std::size_t r = 1; r <= s.rows(); ++r) {
      if (as_text(s.at(r, 1)).empty()) continue;
      out.push_back(as_text(s.at(r, 1)) + " " + fixed_text(as_number(s.at(r, 2)), 2) + " " +
                    fixed_text(as_number(s.at(r, 3)), 2));
    }
    return out;
  }
  std::string totals() {
    return fixed_text(rt.vars().number("vat_sum_netto"), 2) + " " +
           fixed_text(rt.vars().number("vat_sum_vat"), 2) + " " +
           fixed_text(rt.vars().number("vat_sum_brutto"), 2);
  }
};

using ::testing::ElementsAre;

TEST(VatSummary, AddsTheUsualRatesUpToFive) {
  vat_case v;
  v.input("N", {{23, 100, 0}, {8, 50, 0}, {23, 20.10, 0}});
  EXPECT_THAT(v.rows(), ElementsAre("23 120.10 27.62", "8 50.00 4.00", "0 0.00 0.00",
                                    "zw 0.00 0.00", "np 0.00 0.00"));
  EXPECT_EQ(v.totals(), "170.10 31.62 201.72");
  EXPECT_EQ(std::get<array>(v.rt.vars().get("vat_stopka")).rows(), 10u);

  v.input("N", {{23, 10, 0}, {8, 10, 0}, {5, 10, 0}, {0, 10, 0}, {-1, 10, 0}});
  EXPECT_THAT(v.rows(), ElementsAre("23 10.00 2.30", "8 10.00 0.80", "5 10.00 0.50", "0 10.00 0.00",
                                    "zw 10.00 0.00"));

  // Only the rows counted by vat_tr_lp; a rate outside the list (or with decimals) is left
  // out, and a basic rate outside the list stands for the first rate of the list.
  v.rt.vars().set("glob_vat_a", 21.0);
  v.input("N", {{-2, 40, 0}, {7.5, 99, 0}, {17, 99, 0}});
  EXPECT_THAT(v.rows(), ElementsAre("24 0.00 0.00", "8 0.00 0.00", "0 0.00 0.00", "zw 0.00 0.00",
                                    "np 40.00 0.00"));
  EXPECT_EQ(v.totals(), "40.00 0.00 40.00");
}

TEST(VatSummary, ComputedVatMayDifferFromTheSumOfTheRows) {
  vat_case v;
  // Three lines of 0.33 at 23 % carry 0.08 each; the rate's total computed from 0.99 is 0.23.
  v.input("N", {{23, 0.33, 0.08}, {23, 0.33, 0.08}, {23, 0.33, 0.08}, {5, 0.50, 0.03}});
  EXPECT_EQ(v.rows()[0], "23 0.99 0.23");
  EXPECT_EQ(v.rows()[2], "5 0.50 0.03");  // 0.025 rounds half away from zero, exactly
  EXPECT_EQ(v.totals(), "1.49 0.26 1.75");
  v.input("S", {{23, 0.33, 0.08}, {23, 0.33, 0.08}, {23, 0.33, 0.08}, {5, 0.50, 0.03}});
  EXPECT_EQ(v.rows()[0], "23 0.99 0.24");
  EXPECT_EQ(v.totals(), "1.49 0.27 1.76");
}

TEST(VatSummary, NetAmountsAreSummedAsWrittenAndTheVatRoundedOnce) {
  vat_case v;
  // 10.005 twice is 20.01 at 23 %: 4.6023, so 4.60; 0.1 and 0.2 at 5 % are 0.30, VAT 0.015,
  // so 0.02; 50.10 at 8 % is 4.008 and 0.05 at 8 % is 0.004: 50.15 gives 4.012, so 4.01.
  v.input(
      "N",
      {{23, 10.005, 0}, {23, 10.005, 0}, {5, 0.1, 0}, {5, 0.2, 0}, {8, 50.10, 0}, {8, 0.05, 0}});
  EXPECT_THAT(v.rows(), ElementsAre("23 20.01 4.60", "8 50.15 4.01", "5 0.30 0.02", "0 0.00 0.00",
                                    "zw 0.00 0.00"));
  EXPECT_EQ(v.totals(), "70.46 8.63 79.09");
  // An amount that is no number makes its totals no number rather than some other amount.
  v.input("N", {{23, 1e300, 0}, {8, 1, 0}});
  EXPECT_THAT(v.rows(), ElementsAre("23 nan nan", "8 1.00 0.08", "0 0.00 0.00", "zw 0.00 0.00",
                                    "np 0.00 0.00"));
}

TEST(VatSummary, MoreRatesThanTenRowsAreAllShown) {
  vat_case v;
  std::vector<std::array<double, 3>> in;
  for (double r : {24, 23, 22, 19, 12, 9, 8, 7, 6, 5, 4}) in.push_back({r, 1, 0});
  v.input("N", in);
  EXPECT_EQ(v.rows().size(), 11u);
  EXPECT_EQ(v.totals(), "11.00 1.39 12.39");
}

// The postings and VAT records of two documents, and a VAT record of a third.
struct export_case : test_env {
  export_case() {
    table& p = test::make_table(
        *this, "dekrety",
        "nr_dok N(6), symbol C(4), dokument C(10), z_dnia D, data_plat D, forma_plat C(10), "
        "wskaznik C(2), konto C(15), strona C(2), kwota N(12,2), ilosc N(10,2), waluta C(3), "
        "opis C(40), opis_2 C(40), kat_1 C(10), kat_2 C(10), symbol_k C(4), dokument_k C(10), "
        "z_dnia_k D, nazwa C(20), nazwa_1 C(40), nazwa_2 C(40), nazwa_3 C(40), nazwa_4 C(40), "
        "nip C(15)");
    field_values invoice = {{"nr_dok", 1.0},
                            {"symbol", std::string("FV")},
                            {"dokument", std::string("FV/1/26")},
                            {"z_dnia", date(2026, 1, 12)},
                            {"data_plat", date(2026, 1, 26)},
                            {"forma_plat", std::string("przelew")},
                            {"wskaznik", std::string("K")}};
    field_values first = invoice;
    first.insert(first.end(), {{"konto", std::string("201-0001-000012")},
                               {"strona", std::string("Wn")},
                               {"kwota", 1230.0},
                               {"waluta", std::string("PLN")},
                               {"opis", std::string("  Sprzedaż usług")},
                               {"nazwa", std::string("ŁUKPOL")},
                               {"nazwa_1", std::string(" Łukpol sp. z o.o.")},
                               {"nazwa_3", std::string("31-123 Kraków")},
                               {"nazwa_4", std::string("ul. Długa 5")},
                               {"nip", std::string("676-234-56-78")}});
    field_values second = invoice;
    second.insert(second.end(), {{"konto", std::string("700-0001-000000")},
                                 {"strona", std::string("Ma")},
                                 {"kwota", 1000.0},
                                 {"ilosc", 2.5},
                                 {"waluta", std::string("PLN")},
                                 {"opis", std::string("Naprawa zawieszenia")},
                                 {"kat_1", std::string("SERWIS")}});
    field_values correction = {{"nr_dok", 2.0},
                               {"symbol", std::string("KOR")},
                               {"dokument", std::string("K/1/26")},
                               {"z_dnia", date(2026, 1, 13)},
                               {"konto", std::string("700-0001-000000")},
                               {"strona", std::string("Ma")},
                               {"kwota", -100.0},
                               {"opis", std::string("Korekta ceny")},
                               {"opis_2", std::string("rabat 10%")},
                               {"symbol_k", std::string("FV")},
                               {"dokument_k", std::string("FV/1/26")},
                               {"z_dnia_k", date(2026, 1, 12)}};
    for (const auto& r : {first, second, correction}) EXPECT_TRUE(p.append(r));

    table& v = test::make_table(*this, "vat",
                                "nr_dok N(6), stawka N(2), netto N(12,2), vat N(12,2), "
                                "netto_pln N(12,2), vat_pln N(12,2)");
    for (auto [doc, rate, net, tax] : std::vector<std::array<double, 4>>{
             {2, 8, -100, -8}, {1, 23, 1000, 230}, {3, 23, 5, 1.15}, {1, -1, 0.5, 0}})
      EXPECT_TRUE(v.append({{"nr_dok", doc},
                            {"stawka", rate},
                            {"netto", net},
                            {"vat", tax},
                            {"netto_pln", net},
                            {"vat_pln", tax}}));
    fs::create_directories(tmp / "eksport");
  }
  static std::string expected(const char* name) {
    return test::read_bytes(fs::path(std::getenv("HLV_TEST_DATA")) / "accounts" / name);
  }
};

TEST(AccountingExport, WritesThePackageAsLaidOut) {
  export_case e;
  test::write_bytes(e.tmp / "eksport" / "KP260112.cHDX", "an older package");
  table& other = test::make_table(e, "inne", "x C(1)");
  e.rt.tables().select(other.area());
  ASSERT_TRUE(gen_cHDX(e.rt, "dekrety", "eksport\\KP260112.txt", false, "vat"));
  EXPECT_EQ(test::read_bytes(e.tmp / "eksport" / "KP260112.cHDX"),
            export_case::expected("KP260112_full.cHDX"));
  ASSERT_TRUE(gen_cHDX(e.rt, "dekrety", "eksport\\KP260112", true, "vat"));
  EXPECT_EQ(test::read_bytes(e.tmp / "eksport" / "KP260112.cHDX"),
            export_case::expected("KP260112_omit.cHDX"));
  EXPECT_EQ(e.rt.tables().current(), &other);
  EXPECT_TRUE(e.ui.messages().empty());
  // Nothing else is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(e.tmp / "eksport"), fs::directory_iterator()), 1);
}

TEST(AccountingExport, WritesNothingWithoutThePostingsOrWhereItCannotWrite) {
  export_case e;
  EXPECT_FALSE(gen_cHDX(e.rt, "brak", "eksport\\KP260112", false, "vat"));
  EXPECT_FALSE(fs::exists(e.tmp / "eksport" / "KP260112.cHDX"));
  EXPECT_FALSE(gen_cHDX(e.rt, "dekrety", "nie_ma\\KP260112", false, "vat"));
  ASSERT_EQ(e.ui.messages().size(), 1u);
  EXPECT_THAT(e.ui.messages()[0], test::is_message({.title = "Nic z tego..."}));

  // An empty postings table gives the bare package; without a VAT table no VAT blocks.
  test::make_table(e, "puste", "nr_dok N(6), symbol C(4)");
  ASSERT_TRUE(gen_cHDX(e.rt, "puste", "eksport\\AB0101", false, ""));
  EXPECT_EQ(test::read_bytes(e.tmp / "eksport" / "AB0101.cHDX"),
            "<#PAKIET-START\r\n<#oznaczenie=AB    200101\r\n<#PAKIET-STOP\r\n");
}

}  // namespace
}  // namespace hlv
