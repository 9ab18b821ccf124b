// The amounts of a receipt line in both ways of registering it, on lines whose exact amount
// lands on half a grosz, where arithmetic in doubles rounds the wrong way. The expected
// values were computed apart from this code with exact decimal arithmetic (Python's decimal,
// ROUND_HALF_UP, which rounds ties away from zero for both signs); each comment gives what
// double arithmetic gave.
#include <gtest/gtest.h>

#include "family/fiscal/fisk_fak.h"
#include "family/fiscal/fisk_hd.h"
#include "support/fiscal_env.h"

namespace hlv {
namespace {

struct half_grosz {
  double quantity, price, rate;
  const char* kind;
  const char* grosze;  // fisk_hd: the gross amount in grosze
  const char* value;   // fisk_fak: the line's value
};

const half_grosz cases[] = {
    {4.3, 201.95, 0, "B", "86839", "201.95"},     // before: 86838 201.95
    {2.78, 19.25, 0, "B", "5352", "19.25"},       // before: 5351 19.25
    {2.884, 323.75, 0, "B", "93370", "323.75"},   // before: 93369 323.75
    {1.3, 90.85, 5, "B", "11811", "90.85"},       // before: 11810 90.85
    {1.25, 151.82, 5, "B", "18978", "151.82"},    // before: 18977 151.82
    {0.174, 252.50, 5, "B", "4394", "252.50"},    // before: 4393 252.50
    {2.5, 349.59, 8, "B", "87398", "349.59"},     // before: 87397 349.59
    {2.55, 187.50, 8, "B", "47813", "187.50"},    // before: 47812 187.50
    {0.038, 287.50, 8, "B", "1093", "287.50"},    // before: 1092 287.50
    {1.5, 269.45, 23, "B", "40418", "269.45"},    // before: 40417 269.45
    {3.25, 17.74, 23, "B", "5766", "17.74"},      // before: 5765 17.74
    {1.785, 273.00, 23, "B", "48731", "273.00"},  // before: 48730 273.00
    {1.5, 273.15, 23, "B", "40973", "273.15"},    // before: 40972 273.15
    {0.7, 381.15, 0, "N", "26681", "266.81"},     // before: 26680 266.80
    {2.55, 188.70, 0, "N", "48119", "481.19"},    // before: 48118 481.18
    {0.575, 131.00, 0, "N", "7533", "75.33"},     // before: 7532 75.32
    {0.5, 844.03, 0, "N", "42202", "422.02"},     // before: 42201 422.01
    {1, 2.30, 5, "N", "242", "2.42"},             // before: 241 2.42
    {2.8, 373.25, 5, "N", "109736", "1097.36"},   // before: 109735 1097.36
    {3.75, 264.40, 5, "N", "104108", "1041.08"},  // before: 104107 1041.08
    {2.639, 100.00, 5, "N", "27710", "277.10"},   // before: 27709 277.10
    {4.1, 231.25, 8, "N", "102398", "1023.98"},   // before: 102397 1023.97
    {1.14, 43.75, 8, "N", "5387", "53.87"},       // before: 5386 53.86
    {1.017, 375.00, 8, "N", "41189", "411.89"},   // before: 41188 411.88
    {4.1, 175.00, 23, "N", "88253", "882.53"},    // before: 88252 882.53
    {0.58, 25.00, 23, "N", "1784", "17.84"},      // before: 1783 17.84
    {0.036, 375.00, 23, "N", "1661", "16.61"},    // before: 1660 16.61
    {0.7, -381.15, 0, "N", "-26681", "-266.81"},  // before: -26680 -266.80
    {1.14, -43.75, 8, "N", "-5387", "-53.87"},    // before: -5386 -53.86
    {1.3, -90.85, 5, "B", "-11811", "-90.85"},    // before: -11810 -90.85
    {0.58, -25.00, 23, "N", "-1784", "-17.84"},   // before: -1783 -17.84
};

char letter_of(double rate) {
  return rate == 23 ? 'A' : rate == 8 ? 'B' : rate == 5 ? 'C' : 'D';
}

TEST(ReceiptAmounts, HalfAGroszRoundsAwayFromZero) {
  for (const half_grosz& c : cases) {
    test::fiscal_env env;
    env.lines({{"a", c.quantity, c.price, c.rate}});
    auto request = fisk_hd_request(env.rt, {.price_kind = c.kind});
    ASSERT_TRUE(request);
    const std::string digit(1, static_cast<char>('0' + (letter_of(c.rate) - 'A')));
    EXPECT_NE(request->find(std::string("@BRT") + c.grosze + "@VAT" + digit + "@END"),
              std::string::npos)
        << c.quantity << " x " << c.price << " " << c.kind << ": " << *request;

    auto lines = fisk_fak_lines(env.rt, {.price_kind = c.kind});
    ASSERT_TRUE(lines);
    ASSERT_GE(lines->size(), 3u);
    const std::string value = c.value;
    EXPECT_NE((*lines)[2].find(letter_of(c.rate) + ("/" + value + "/" + value + "/")),
              std::string::npos)
        << c.quantity << " x " << c.price << " " << c.kind << ": " << (*lines)[2];
  }
}

TEST(ReceiptAmounts, TheReceiptTotalAndTheAdvanceOnExactAmounts) {
  test::fiscal_env env;
  auto& v = env.rt.vars();
  v.set("fisk_opc", std::string("T"));
  v.set("fisk_d_name", std::string("fiskalna"));
  v.set("fisk_ek", true);
  // 0.7 x 381.15 = 266.805 and 4.1 x 231.25 x 1.08 net: 266.81 + 1023.98.
  env.lines({{"a", 0.7, 381.15, 0}, {"b", 4.1, 231.25, 8}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "R"}));
  EXPECT_NE(v.text("glob_line").find("\r0/1290.79/"), std::string::npos) << v.text("glob_line");

  // With an advance of 100.005: 1.5 x 273.15 gross is 409.725, 409.73 less the
  // advance is 309.725, to the grosz 309.73.
  env.lines({{"a", 1.5, 273.15, 23}});
  auto request = fisk_hd_request(env.rt, {.price_kind = "B", .advance = 100.005});
  ASSERT_TRUE(request);
  EXPECT_NE(request->find("-zalicz.@BRT30973@VAT0@END"), std::string::npos) << *request;
}

TEST(ReceiptAmounts, AnAmountThatIsNoNumberSendsNothing) {
  test::fiscal_env env;
  env.lines({{"Olej", 1e300, 1e300, 23}});
  EXPECT_FALSE(fisk_hd_request(env.rt, {}));
  EXPECT_FALSE(fisk_fak_lines(env.rt, {}));
  ASSERT_EQ(env.ui.messages().size(), 2u);
  EXPECT_EQ(env.ui.messages()[0].text, "Niedopuszczalna kwota pozycji: (Olej)");
}

}  // namespace
}  // namespace hlv
