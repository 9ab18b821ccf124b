// The parts catalogue: names and numbers, substitutes, kits with their label pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/catalogue/kits.h"
#include "family/catalogue/part_names.h"
#include "family/catalogue/substitutes.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "support/command_output.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(PartNames, CategoriesAndSizeDesignations) {
  EXPECT_EQ(kat_fun("01"), "Części przeglądowe");
  EXPECT_EQ(kat_fun("08"), "Produkty warsztatowe");
  EXPECT_EQ(kat_fun("00"), "Inne");
  // The code is compared as a whole two-character text: "1" is not padded to "01" and "001" is not
  // shortened to it. A code without a category gives an empty text, unlike "00", which has a name
  // of its own.
  for (const char* other : {"10", "1", "", "001"}) EXPECT_EQ(kat_fun(other), "") << other;

  // In these rows the kind goes with the place of the capital letter before the last number:
  // seventh character for kind 1 ("195/65R15"), ninth for kind 2 ("31X10.50R15"), eighth for kind
  // 3 ("33x9.50R15"). That letter must be a capital, so "195/65r15" has no kind, while the x
  // between the sizes may be in either case.
  struct {
    const char* text;
    const char* kind;
  } sizes[] = {{"195/65R15", "1"},   {"205/55T16", "1"},  {"31X10.50R15", "2"},
               {"31x10.50M15", "2"}, {"33x9.50R15", "3"}, {"7.50R16", ""},
               {"195/65", ""},       {"195/65r15", ""},   {"", ""}};
  for (auto s : sizes) EXPECT_EQ(typ_ozn(s.text), s.kind) << s.text;
}

TEST(PartNames, PartNumbersAfterTheMakersPattern) {
  test::test_env env;
  auto& v = env.rt.vars();
  // Each maker takes a pair of variables with the same number, ind_u_tN for the name and ind_u_uN
  // for the pattern. An X takes the next character of the part number and a separator is copied in
  // between, so 12345678 under XXX-XXX-XX becomes 123-456-78. The pattern is left as soon as the
  // characters run out: 1234 gives 123-4, with no second dash.
  v.set("ind_u_t1", std::string("Bosch"));
  v.set("ind_u_u1", std::string("XXX-XXX-XX"));
  v.set("ind_u_t2", std::string("VAG"));
  // Characters beyond the end of the pattern are dropped: 1K0615301AA fills nine places as
  // 1K0.615/301 and loses its AA.
  v.set("ind_u_u2", std::string("XXX.XXX/XXX X"));  // the blank ends the pattern
  v.set("ind_u_t4", std::string("Hengst "));
  v.set("ind_u_u4", std::string("XX-XX"));
  v.set("ind_u_t3", std::string("Febi"));
  v.set("ind_u_u3", std::string("XX#XX"));  // other characters are skipped
  // The name equals that of number 3 once case is ignored, so 4711 for Febi follows this pattern
  // and comes out as 4-711.
  v.set("ind_u_t12", std::string("FEBI"));
  v.set("ind_u_u12", std::string("X-XXX"));  // the last maker of the name wins
  // With an empty or blank maker the result has a fixed width of 20: eight digits are followed by
  // twelve blanks, and 24 digits are cut to the first 20. Results for a named maker are not
  // padded.
  struct {
    const char *part, *maker, *result;
  } cases[] = {
      {"12345678", "BOSCH", "123-456-78"},
      {"1234", "bosch", "123-4"},
      {"1K0615301AA", "vag", "1K0.615/301"},
      {"1K0615301AA", "VAG ", "1K0615301AA"},  // names are compared exactly: blanks count
      {"4711", "HENGST ", "47-11"},
      {"4711", "Hengst", "4711"},
      {"4711", "Febi", "4-711"},
      {"  12-34-- ", "Mann", "12-34"},  // an unknown maker: trimmed, trailing dashes gone
      {"12345678", "", "12345678            "},
      {"123456789012345678901234", "  ", "12345678901234567890"},
  };
  for (auto c : cases) EXPECT_EQ(cnv_prod(env.rt, c.part, c.maker), c.result) << c.part;
  EXPECT_EQ(cnv_prod(env.rt, "12345678", "Bosch", 8), "123-456-78");  // width has no effect
}

TEST(PartNames, PokZnByIndexThenByPartNumber) {
  test::test_env env;
  table& cn = test::make_table(env, "cn", "indeks N(8), kod_prod C(20), nazwa C(40)",
                               {{"indeks", "STR(indeks,8)"}, {"kod", "kod_prod"}});
  ASSERT_TRUE(cn.append({{"indeks", 15.0},
                         {"kod_prod", std::string("OC-90")},
                         {"nazwa", std::string("Filtr oleju")}}));
  // Index 0 counts as no index, so this record can be reached by its part number alone.
  ASSERT_TRUE(cn.append({{"indeks", 0.0},
                         {"kod_prod", std::string("WK-81")},
                         {"nazwa", std::string("Filtr paliwa")}}));
  ASSERT_TRUE(cn.append({{"indeks", 150.0},
                         {"kod_prod", std::string("OC-9")},
                         {"nazwa", std::string("Filtr krótki")}}));
  table& other = test::make_table(env, "inne", "x C(1)");
  env.rt.tables().select(other.area());
  // The lookups below find records 1, 2 and 3, so a position left behind by any search for another
  // record would show in the recno check.
  ASSERT_TRUE(cn.go_to(2));

  // The index goes first: WK-81 belongs to another record, yet the name comes from index 15.
  EXPECT_EQ(pok_zn(env.rt, 15, "WK-81"), "Filtr oleju");
  EXPECT_EQ(pok_zn(env.rt, 0, "WK-81"), "Filtr paliwa");  // index 0: by the part number
  EXPECT_EQ(pok_zn(env.rt, 99, "OC-90"), "Filtr oleju");  // index not found
  EXPECT_EQ(pok_zn(env.rt, 1, "OC-9"), "Filtr krótki");   // not the longer OC-90
  EXPECT_EQ(pok_zn(env.rt, 1, "OC"), "");                 // no part merely beginning so
  EXPECT_EQ(pok_zn(env.rt, 1, "  "), "");
  EXPECT_EQ(cn.recno(), 2);
  EXPECT_EQ(cn.order(), 0);
  EXPECT_EQ(env.rt.tables().current(), &other);
  // Skipping past the last record leaves the table at its end, a state that must also come back
  // after a lookup that finds a record.
  cn.go_bottom();
  cn.skip();
  EXPECT_EQ(pok_zn(env.rt, 150, ""), "Filtr krótki");
  EXPECT_TRUE(cn.eof());
}

// A price list, substitute pairs and the result tables.
struct catalogue : test::test_env {
  // The two switches vary what the substitute functions must cope with: a price list with or
  // without a supplier field, and a pairs' order whose key is in capitals or as written.
  explicit catalogue(bool list_keeps_supplier = true, const char* pairs_key = "UPPER(kod_prod)") {
    cnz =
        &test::make_table(*this, "cnz",
                          std::string("indeks N(8), kod_prod C(20), nazwa C(40), jedn_miary C(5)") +
                              (list_keeps_supplier ? ", dostawca C(10)" : ""),
                          {{"indeks", "STR(indeks,8)"}, {"kod", "UPPER(kod_prod)"}});
    zamien = &test::make_table(*this, "zamien",
                               "kod_prod C(20), kod_prod_z C(20), indeks_z N(8), dostawca C(10), "
                               "cenaz N(10,2)",
                               {{"kod", pairs_key}});
    // dod_zam collects its chain in zmn, and get_in_z its tree in zmn_tmp, where lev is the depth
    // and rekord the record number in the price list.
    test::make_table(*this, "zmn", "kod_prod C(20), indeks N(8), nazwa C(40)",
                     {{"kod", "UPPER(kod_prod)"}});
    test::make_table(*this, "zmn_tmp",
                     "indeks N(8), nazwa C(40), kod_prod C(20), dostawca C(10), cenaz N(10,2), "
                     "lev N(3), rekord N(8)",
                     {{"kod", "UPPER(kod_prod)"}});
    // Both depth counters must exist and start at zero; the tests check that they are back at zero
    // after a call.
    rt.vars().set("glob_lp", 0.0);
    rt.vars().set("glob_level", 0.0);
  }
  void part(double index, const char* kod, const char* name, const char* unit = "szt") {
    field_values v = {{"indeks", index},
                      {"kod_prod", std::string(kod)},
                      {"nazwa", std::string(name)},
                      {"jedn_miary", std::string(unit)}};
    // The supplier is given only if this price list has the field. CENNIK differs from the
    // suppliers used in the pairs, so a result shows which table its supplier came from.
    if (cnz->field_no("dostawca") >= 0) v.emplace_back("dostawca", std::string("CENNIK"));
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(cnz->append(v));
  }
  void pair(const char* kod, const char* sub, const char* supplier = "", double price = 0) {
    ASSERT_TRUE(zamien->append({{"kod_prod", std::string(kod)},
                                {"kod_prod_z", std::string(sub)},
                                {"dostawca", std::string(supplier)},
                                {"cenaz", price}}));
  }
  std::vector<std::string> rows(const char* alias, std::vector<const char*> fields) {
    std::vector<std::string> out;
    table* t = rt.tables().find(alias);
    // Order 0 is the order of the records, so the lines come out as they were appended. The table
    // stays in that order afterwards.
    t->set_order(0);
    t->scan([&] {
      std::string line;
      // Number fields are written with two decimals and texts lose their trailing blanks, so an
      // index of 1 reads "1.00". The bar is added only once the line has some text.
      for (const char* f : fields)
        line += (line.empty() ? "" : "|") +
                (t->field_no(f) >= 0 &&
                         t->structure().fields[static_cast<std::size_t>(t->field_no(f))].type ==
                             field_type::number
                     ? fixed_text(t->number(f), 2)
                     : std::string(rtrim(t->text(f))));
      out.push_back(line);
      return true;
    });
    return out;
  }
  table *cnz, *zamien;
};

TEST(Substitutes, TheChainListsEachPartOnceThroughCycles) {
  catalogue c;
  c.part(1, "A-1", "Klocki");
  c.part(2, "B-2", "Klocki zamiennik");
  c.part(4, "D-4", "Klocki tanie");
  c.pair("A-1", "B-2");
  c.pair("B-2", "C-3");
  c.pair("C-3", "a-1");  // back to the first, in other letters
  c.pair("b-2", "D-4");
  c.pair("D-4", "B-2");
  ASSERT_TRUE(c.cnz->go_to(2));
  EXPECT_TRUE(dod_zam(c.rt, "A-1"));
  // C-3 is not in the price list, but it is still listed, with index 0 and no name, and its own
  // pairs are still followed. Neither a-1 nor the second B-2 adds a line.
  EXPECT_THAT(c.rows("zmn", {"kod_prod", "indeks", "nazwa"}),
              ElementsAre("A-1|1.00|Klocki", "B-2|2.00|Klocki zamiennik", "C-3|0.00|",
                          "D-4|4.00|Klocki tanie"));
  EXPECT_EQ(c.rt.vars().number("glob_lp"), 0);
  EXPECT_EQ(c.cnz->recno(), 2);  // the price list stays on its record
}

TEST(Substitutes, PairsAreFoundByPartNumberWhetherOrNotTheirOrderIsInCapitals) {
  for (const char* key : {"UPPER(kod_prod)", "kod_prod"}) {
    catalogue c(true, key);
    // Under the plain key "a-1" and "A-1" stand in different places, so a single search in
    // capitals would miss the first pair and with it B-2 and D-4.
    c.pair("a-1", "B-2");
    c.pair("A-1", "C-3");
    c.pair("b-2", "D-4");
    c.pair("A-10", "E-5");  // a longer part number that begins the same
    ASSERT_TRUE(c.zamien->go_to(2));
    EXPECT_TRUE(dod_zam(c.rt, "A-1"));
    EXPECT_THAT(c.rows("zmn", {"kod_prod"}), UnorderedElementsAre("A-1", "B-2", "C-3", "D-4"))
        << key;
    get_in_z(c.rt, "a-1");
    // The starting part is not listed here, unlike in zmn, because no pair leads back to it. The
    // order of the lines is left open since the two keys may sort the pairs differently.
    EXPECT_THAT(c.rows("zmn_tmp", {"kod_prod", "lev"}),
                UnorderedElementsAre("B-2|1.00", "D-4|2.00", "C-3|1.00"))
        << key;
    EXPECT_EQ(c.zamien->order(), 0);  // the pairs' table is left as it was
    EXPECT_EQ(c.zamien->recno(), 2);
  }
}

TEST(Substitutes, AChainDeeperThanAHundredStopsAndTheCounterComesBack) {
  catalogue c;
  std::string pairs;  // read in at once: a hundred and fifty single writes take seconds
  // The values follow the field order of zamien: part, substitute, index, supplier, price.
  for (int i = 0; i < 150; ++i)
    pairs += "\"P" + std::to_string(i) + "\",\"P" + std::to_string(i + 1) + "\",0,\"\",0\r\n";
  test::write_bytes(c.tmp / "pary.txt", pairs);
  ASSERT_TRUE(c.zamien->append_delimited(c.tmp / "pary.txt"));
  EXPECT_TRUE(dod_zam(c.rt, "P0"));
  // The hundred lines are P0 to P99. Cutting the chain short still counts as success for the outer
  // call; only a call that starts with the counter at 100 returns false.
  EXPECT_EQ(c.rows("zmn", {"kod_prod"}).size(), 100u);
  EXPECT_EQ(c.rt.vars().number("glob_lp"), 0);
  // The next call is not refused for the earlier one's depth.
  EXPECT_TRUE(dod_zam(c.rt, "Q"));
  EXPECT_EQ(c.rows("zmn", {"kod_prod"}).back(), "Q");
  c.rt.vars().set("glob_lp", 100.0);
  EXPECT_FALSE(dod_zam(c.rt, "R"));
}

TEST(Substitutes, TheTreeWithDepthsPricesAndSuppliers) {
  for (bool keeps : {true, false}) {
    catalogue c(keeps);
    c.part(1, "A-1", "Filtr");
    c.part(2, "B-2", "Filtr zamiennik");
    c.part(3, "D-4", "Filtr tani");
    c.pair("A-1", "B-2", "HURT", 12.5);
    c.pair("A-1", "C-3", "INTER", 9);
    c.pair("B-2", "D-4", "TANIO", 7.25);
    c.pair("D-4", "A-1", "HURT", 20);  // a cycle
    c.pair("D-4", "C-3", "INTER", 9);  // already collected
    get_in_z(c.rt, "A-1");
    const std::string list = keeps ? "CENNIK" : "";
    // Each branch is followed to its end before the next: A-1 to B-2 (1), D-4 (2), A-1 again (3),
    // then C-3 (4). The price is that of the pair that reached the part, hence 20.00 for A-1. The
    // price list's supplier wins where there is one; C-3 is not listed, so it keeps INTER from its
    // pair and gets "---" as its name.
    EXPECT_THAT(
        c.rows("zmn_tmp", {"kod_prod", "indeks", "nazwa", "dostawca", "cenaz", "lev", "rekord"}),
        ElementsAre("B-2|2.00|Filtr zamiennik|" + (keeps ? list : "HURT") + "|12.50|1.00|2.00",
                    "D-4|3.00|Filtr tani|" + (keeps ? list : "TANIO") + "|7.25|2.00|3.00",
                    "A-1|1.00|Filtr|" + (keeps ? list : "HURT") + "|20.00|3.00|1.00",
                    "C-3|0.00|---|INTER|9.00|4.00|0.00"));  // reached through the cycle first
    EXPECT_EQ(c.rt.vars().number("glob_level"), 0);
  }
}

TEST(Substitutes, TheTreeStopsBelowTenLevels) {
  catalogue c;
  for (int i = 0; i < 15; ++i)
    c.pair(("P" + std::to_string(i)).c_str(), ("P" + std::to_string(i + 1)).c_str());
  get_in_z(c.rt, "P0");
  const auto found = c.rows("zmn_tmp", {"kod_prod", "lev"});
  // P0 itself is not listed, so levels 1 to 10 hold P1 to P10; P11 would be level 11.
  ASSERT_EQ(found.size(), 10u);
  EXPECT_EQ(found.back(), "P10|10.00");
  EXPECT_EQ(c.rt.vars().number("glob_level"), 0);
}

struct kit_case : catalogue {
  kit_case() {
    zs = &test::make_table(*this, "zs", "indeks N(8), indeks_bis N(8), ilosc N(10,3)",
                           {{"indeks", "STR(indeks,8)"}});
    // Kit 2 stands between the two components of kit 1, so its quantity of 9 would show if the
    // kits were mixed up. EXPECT is used because ASSERT cannot return from a constructor.
    for (auto [kit, part, qty] :
         std::vector<std::array<double, 3>>{{1, 15, 2}, {2, 15, 9}, {1, 7, 0.5}})
      EXPECT_TRUE(zs->append({{"indeks", kit}, {"indeks_bis", part}, {"ilosc", qty}}));
    part(15, "OC-90", "Filtr oleju");
    part(7, "5W30-1L", "Olej silnikowy", "l");
    k_tch = &test::make_table(*this, "k_tch",
                              "licz_porz N(3), indeks N(8), kod_prod C(20), nazwa C(40), "
                              "jedn_miary C(5), ilosc_jedn N(10,3), ilosc N(10,3), kod C(13), "
                              "bars C(95), pic_name C(60)");
    other = &test::make_table(*this, "inne", "x C(1)");
    rt.tables().select(other->area());
  }
  table *zs, *k_tch, *other;
};

TEST(Kits, ComponentsWithTheirInStoreCodes) {
  kit_case k;
  def_k_tch(k.rt, 1, 3, "NO");
  // Quantities are the amount per kit times three kits: 2 gives 6 and 0.5 gives 1.50. The code is
  // 9999 followed by the index in eight digits, so 15 becomes 999900000015. With "NO" it stays at
  // twelve digits and no picture is named.
  EXPECT_THAT(k.rows("k_tch", {"licz_porz", "indeks", "kod_prod", "nazwa", "jedn_miary",
                               "ilosc_jedn", "ilosc", "kod", "pic_name"}),
              ElementsAre("1.00|15.00|OC-90|Filtr oleju|szt|2.00|6.00|999900000015|",
                          "2.00|7.00|5W30-1L|Olej silnikowy|l|0.50|1.50|999900000007|"));
  EXPECT_EQ(k.rt.tables().current(), k.other);
  EXPECT_FALSE(fs::exists(k.tmp / "doks"));

  k.rt.tables().close("k_tch");
  def_k_tch(k.rt, 1, 3);  // nothing to fill
  EXPECT_FALSE(fs::exists(k.tmp / "doks"));
}

TEST(Kits, TheQuantityIsTheExactProductRoundedToTheField) {
  kit_case k;
  // 17.871 x 2.5 is 44.6775, 44.678 in three decimals (in doubles 44.677499999999995).
  EXPECT_TRUE(k.zs->append({{"indeks", 3.0}, {"indeks_bis", 15.0}, {"ilosc", 17.871}}));
  def_k_tch(k.rt, 3, 2.5, "NO");
  k.k_tch->go_top();
  EXPECT_EQ(fixed_text(k.k_tch->number("ilosc_jedn"), 3), "17.871");
  // Rounding the product of doubles would give 44.677 here.
  EXPECT_EQ(fixed_text(k.k_tch->number("ilosc"), 3), "44.678");
}

TEST(Kits, LabelPicturesCarryTheFullCode) {
  kit_case k;
  def_k_tch(k.rt, 1, 3);
  // The thirteenth digit is the EAN-13 check digit. For 999900000015 the digits weighted 1 and 3
  // in turn add up to 88, and 2 is missing to 90; for 999900000007 they add up to 93, which gives
  // 7.
  EXPECT_THAT(k.rows("k_tch", {"kod", "pic_name"}),
              ElementsAre("9999000000152|doks\\tmp_9999000000152.jpg",
                          "9999000000077|doks\\tmp_9999000000077.jpg"));
  k.k_tch->go_top();
  // An EAN-13 symbol is 95 modules wide: guards of 3, 5 and 3 around two halves of 42. It starts
  // with the guard 101.
  EXPECT_EQ(k.k_tch->text("bars").size(), 95u);
  EXPECT_EQ(k.k_tch->text("bars").substr(0, 3), "101");
  for (const char* code : {"9999000000152", "9999000000077"}) {
    const fs::path picture = k.tmp / "doks" / ("tmp_" + std::string(code) + ".jpg");
    // Reading the picture back with zbarimg checks the drawn bars themselves, not just the texts
    // in the table. The tool must be installed where the tests run.
    auto read = test::command_output("zbarimg -q --raw " + picture.string() + " 2>/dev/null");
    ASSERT_TRUE(read) << "no code read from " << picture;
    EXPECT_EQ(*read, std::string(code) + "\n");
  }
  EXPECT_TRUE(k.ui.messages().empty());

  // A second kit appended: the earlier lines' 13-digit codes are used as they stand.
  def_k_tch(k.rt, 2, 1);
  // Line numbers start again at 1 for the appended kit, and part 15 gets the same code and so the
  // same picture name as before.
  EXPECT_THAT(k.rows("k_tch", {"licz_porz", "kod"}),
              ElementsAre("1.00|9999000000152", "2.00|9999000000077", "1.00|9999000000152"));
}

TEST(Kits, APictureThatCannotBeWrittenIsReportedOnce) {
  kit_case k;
  test::write_bytes(k.tmp / "doks", "a file where the folder should be");
  def_k_tch(k.rt, 1, 1);
  // The lines are still filled and keep their 13-digit codes; only the picture name stays empty.
  // Two pictures fail, but there is one message.
  EXPECT_THAT(k.rows("k_tch", {"kod", "pic_name"}),
              ElementsAre("9999000000152|", "9999000000077|"));
  EXPECT_EQ(k.ui.messages().size(), 1u);
}

}  // namespace
}  // namespace hlv
