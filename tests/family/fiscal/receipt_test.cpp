/*
 * Checks how receipt lines become what is registered: the check code put after a command, the
 * merging of lines into one group per rate, the conditions that ask for such grouping, and the
 * advance taken off. Grouping and the advance share one rule, that amounts are exact decimals
 * rounded to the grosz with halves going away from zero. The tests on a runtime set its variables
 * and lines first, because the routines read their settings from there.
 */
#include "family/fiscal/receipt.h"

#include <gtest/gtest.h>

#include "support/fiscal_env.h"

namespace hlv {
namespace {

TEST(Receipt, CheckCodeIsTheExclusiveOrOfTheBytesStartingFrom255) {
  // By hand: FF^30=CF, CF^23=EC, EC^72=9E.
  EXPECT_EQ(cnv_fisk("0#r"), "0#r9E");
  EXPECT_EQ(cnv_fisk("0$e"), "0$e8E");
  EXPECT_EQ(cnv_fisk("3$d"), "3$d8C");
  // With no bytes to fold in, the starting 255 itself comes out; FF^FF below gives 0, still
  // written as two digits.
  EXPECT_EQ(cnv_fisk(""), "FF");
  EXPECT_EQ(cnv_fisk(std::string(1, '\xff')), std::string(1, '\xff') + "00");
}

TEST(Receipt, GroupsAreOrderedByTheRateWrittenInTwoCharacters) {
  std::vector<receipt_line> lines;
  for (double rate : {23.0, -2.0, 8.0, -1.0, 5.0, 0.0, 23.0})
    lines.push_back({"x", 2, 1.005, rate});
  double sum = 0;
  auto groups = group_by_rate(lines, "Sprzedaż", &sum);
  std::vector<double> order;
  for (const auto& g : groups) order.push_back(g.rate);
  // As text the rates are " 0", " 5", " 8", "-1", "-2", "23", and a blank sorts before "-", which
  // sorts before a digit.
  EXPECT_EQ(order, (std::vector<double>{0, 5, 8, -1, -2, 23}));
  EXPECT_EQ(groups[0].description, "0-Sprzedaż                              ");
  EXPECT_EQ(groups[1].description, "Sprzedaż                                ");
  EXPECT_EQ(groups[0].description.size(), 40u);
  // A group carries its whole total as the price of a single piece, so the quantities of its lines
  // do not survive.
  for (const auto& g : groups) EXPECT_EQ(g.quantity, 1);
  // Each total is held with two decimals: 2 x 1.005 is 2.01, twice at 23 % 4.02.
  EXPECT_DOUBLE_EQ(groups[1].price, 2.01);
  EXPECT_DOUBLE_EQ(groups[5].price, 4.02);
  EXPECT_DOUBLE_EQ(sum, 14.07);
}

TEST(Receipt, GroupTotalsAddExactProductsHeldWithTwoDecimals) {
  // 0.7 x 381.15 is 266.805 and 2.55 x 188.70 is 481.185: the total is 266.81 after the first
  // line and 748.00 after the second (in doubles 266.80, then 747.98).
  double sum = 0;
  auto groups = group_by_rate(
      {{"a", 0.7, 381.15, 0}, {"b", 2.55, 188.70, 0}, {"c", 1.5, 273.15, 23}}, "R", &sum);
  ASSERT_EQ(groups.size(), 2u);
  // Rounding after each line matters: 266.81 + 481.185 = 747.995 gives 748.00, while rounding only
  // the final 747.99 would lose a grosz.
  EXPECT_EQ(groups[0].price, 748.00);
  EXPECT_EQ(groups[1].price, 409.73);  // 409.725
  EXPECT_EQ(sum, 1157.73);
  // A description longer than 40 characters is cut, "0-" included.
  groups = group_by_rate({{"a", 1, 1, 0}}, std::string(39, 'x') + "yz", nullptr);
  EXPECT_EQ(groups[0].description, "0-" + std::string(38, 'x'));
}

// Each test gets a new environment, so variables set in one do not reach the next.
struct Grouping : ::testing::Test {
  test::fiscal_env env;
};

TEST_F(Grouping, TakesPlaceOnlyWhenSomethingAsksForIt) {
  const std::vector<receipt_line> two{{"a", 1, 10, 23}, {"b", 1, 10, 8}};
  env.lines(two);
  EXPECT_FALSE(grouping_wanted(env.rt, two, 0));
  EXPECT_TRUE(grouping_wanted(env.rt, two, 0.01));
  EXPECT_TRUE(grouping_wanted(env.rt, {{"a", 1, -10, 23}}, 0));
  env.rt.vars().set("fisk_il_zb", 1.0);
  EXPECT_TRUE(grouping_wanted(env.rt, two, 0));
  // Variables persist within a test, so fisk_il_zb leaves the value that asked for grouping before
  // fisk_zbi is tried.
  env.rt.vars().set("fisk_il_zb", 10.0);
  env.rt.vars().set("fisk_zbi", 1.0);
  EXPECT_TRUE(grouping_wanted(env.rt, two, 0));
}

TEST_F(Grouping, AnAdvanceNotBelowTheSumOrANegativeSumRegistersNothing) {
  env.rt.vars().set("fisk_zbi", 1.0);
  env.lines({{"a", 1, 50, 23}, {"b", 1, 30, 8}});
  EXPECT_FALSE(group_receipt(env.rt, "R", 100));
  env.lines({{"a", 1, 50, 23}, {"b", 1, 30, 8}});
  // The lines add up to 80, so this is the boundary: an equal advance is refused and 79.99 passes.
  EXPECT_FALSE(group_receipt(env.rt, "R", 80));
  env.lines({{"a", 1, 50, 23}, {"b", 1, 30, 8}});
  EXPECT_TRUE(group_receipt(env.rt, "R", 79.99));
  EXPECT_EQ(env.rt.vars().number("lp_fisk"), 2);
  env.lines({{"a", 1, 10, 23}, {"zwrot", 1, -20, 23}});
  EXPECT_FALSE(group_receipt(env.rt, "R", 0));
}

TEST_F(Grouping, TheAdvanceComesOffOnceFromTheFirstBasicRateLineAboveIt) {
  advance_deduction a{50.005};
  std::string d1 = "Naprawa", d2 = "Druga";
  auto amount = [](double v) { return decimal::from_double(v); };
  decimal v8 = amount(100), small = amount(40), same = amount(50.005), big = amount(60.10),
          later = amount(70);
  // The order of these calls matters, since the deduction remembers that it was made: 70 would
  // qualify at 23 %, but 60.10 has already taken it.
  EXPECT_FALSE(a.apply(env.rt, 8, v8, d1));
  EXPECT_FALSE(a.apply(env.rt, 23, small, d1));
  EXPECT_FALSE(a.apply(env.rt, 23, same, d1));  // the value must exceed the advance
  EXPECT_TRUE(a.apply(env.rt, 23, big, d1));
  EXPECT_FALSE(a.apply(env.rt, 23, later, d2));
  EXPECT_EQ(big.text(), "10.10");  // 10.095 to the grosz, half away from zero
  EXPECT_EQ(later.text(), "70");
  EXPECT_EQ(d1, "Naprawa                         -zalicz.");
  EXPECT_EQ(d2, "Druga");
}

}  // namespace
}  // namespace hlv
