/*
 * Compares the bytes fisk_fak makes for a fiscal printer with frames written out by hand. The
 * invoice lines and settings go into the environment, fisk_fak turns them into numbered frames,
 * and the fixture reads them from glob_line instead of a printer. lp_fisk chooses a report in
 * place of a receipt, and price_kind and the fisk_ks settings choose the tax letters. Tests that
 * call fisk_fak twice clear glob_line in between, so that the second check sees only the second
 * call's frames.
 */
#include "family/fiscal/fisk_fak.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fiscal_env.h"
#include "support/message_matcher.h"

namespace hlv {
namespace {

using test::is_message;

// A frame with its check code worked out by hand: 255, exclusive or with every byte.
std::string frame(const std::string& command, const char* check) {
  // The check covers the command only, not the escape bytes round it. For "0$e": 255 ^ 0x30 =
  // 0xCF, ^ 0x24 = 0xEB, ^ 0x65 = 0x8E, written as "8E".
  return "\x1bP" + command + check + "\x1b\\";
}

// A receipt is switched on by fisk_opc "T" and a printer name; tests of refusals spoil one of
// these settings at a time.
struct FiskFak : ::testing::Test {
  FiskFak() {
    auto& v = env.rt.vars();
    v.set("fisk_opc", std::string("T"));
    v.set("fisk_d_name", std::string("fiskalna"));
    v.set("fisk_ek", true);
    v.set("glob_line", std::string());
  }
  std::string sent() const { return env.rt.vars().text("glob_line"); }
  test::fiscal_env env;
};

TEST_F(FiskFak, ReceiptFramesLineByLine) {
  env.lines({{"Olej 5W30", 3, 10, 23}, {"Płyn", 1, 12.5, 8}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "Naprawa nr 4711"}));
  // Blanks in the description become underscores, so the blanks that pad it to 40 characters (15 +
  // 25) can be told from its own.
  const std::string header = "Naprawa_nr_4711";
  const std::string h40 = header + std::string(25, ' ');
  // An item's name is padded to 32 characters and followed by the quantity in 8. The printer
  // itself is told quantity 1.0 and the whole line's gross: 3 x 10 x 1.23 = 36.90 and 12.5 x 1.08
  // = 13.50, which make the total 50.40. Polish letters lose their marks, so "Płyn" is sent as
  // "Plyn".
  const std::string expected =
      "\x12" + frame("0$e", "8E") + "\r\n" +                                  //
      frame("0;3$h \r" + h40 + "\r \r", "E3") + "\r\n" +                      //
      frame("01$lOlej_5W30" + std::string(23, ' ') + "    3.00\r" + "x1.0" +  //
                std::string(12, ' ') + "\rA/36.90/36.90/",
            "A0") +
      "\r\n" +  //
      frame("02$lPlyn" + std::string(28, ' ') + "    1.00\rx1.0" + std::string(12, ' ') +
                "\rB/13.50/13.50/",
            "BB") +
      "\r\n" +  //
      frame("1;0;3$eL.Z\r" + header + "\r" + std::string(40, ' ') + "\r" + std::string(40, ' ') +
                "\r0/50.40/",
            "EE") +
      "\r\n" +  //
      "\x12" + frame("3$d", "8C") + "\r\n";
  EXPECT_EQ(sent(), expected);
  EXPECT_EQ(env.rt.vars().text("pd_tppl"), "N");
}

TEST_F(FiskFak, GroupedReceiptPutsTheEightPercentGroupFirstAndMarksTheAdvance) {
  env.rt.vars().set("fisk_zbi", 1.0);
  // One line for each rate comes out, numbered 0%, 8%, 23%. The gross sums are 5.00, 2 x 10 x 1.08
  // = 21.60 and 123.00; the advance of 23 comes off the last, leaving 100.00 and a total of
  // 126.60.
  env.lines({{"a", 1, 100, 23}, {"b", 2, 10, 8}, {"c", 1, 5, 0}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "Zlecenie", .advance = 23}));
  std::string s = sent();
  auto at0 = s.find("01$l0-Zlecenie"), at8 = s.find("02$lZlecenie"), at23 = s.find("03$lZlecenie");
  ASSERT_NE(at0, std::string::npos);
  ASSERT_NE(at8, std::string::npos);
  ASSERT_NE(at23, std::string::npos);
  EXPECT_NE(s.find("D/5.00/5.00/"), std::string::npos);
  EXPECT_NE(s.find("B/21.60/21.60/"), std::string::npos);
  // 123.00 gross less the advance; the quantity's place says so.
  EXPECT_NE(s.find("03$lZlecenie" + std::string(24, '_') + "-zalicz.\rx1.0"), std::string::npos)
      << s;
  EXPECT_NE(s.find("A/100.00/100.00/"), std::string::npos);
  EXPECT_NE(s.find("\r0/126.60/"), std::string::npos);
}

TEST_F(FiskFak, PriceKindsChooseTheValueAndTheLetters) {
  // Kind "M" keeps the tax sum, 3 x 10 x 1.23 = 36.90, but gives the letter F where the default
  // kind gives A. Rate -1 adds no tax, so 1.00 stays 1.00.
  env.lines({{"a", 3, 10, 23}, {"b", 1, 1, -1}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "R", .price_kind = "M"}));
  EXPECT_NE(sent().find("F/36.90/36.90/"), std::string::npos);
  EXPECT_NE(sent().find("G/1.00/1.00/"), std::string::npos);
  env.rt.vars().set("glob_line", std::string());
  env.lines({{"a", 3, 10, 23}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "R", .price_kind = "B"}));
  // Gross: the price column as it stands, the quantity not applied.
  EXPECT_NE(sent().find("A/10.00/10.00/"), std::string::npos);
}

TEST(FiskFakLetters, BeforeTwoThousandElevenTheBasicRateIsTwentyTwo) {
  // The clock stands on the last day of 2010, so the basic rate is 22% and its letter comes from
  // fisk_ks22.
  test::fiscal_env env(datetime{date{2010, 12, 31}, 12, 0, 0});
  auto& v = env.rt.vars();
  v.set("fisk_opc", std::string("T"));
  v.set("fisk_d_name", std::string("fiskalna"));
  v.set("fisk_ek", true);
  v.set("fisk_ks22", std::string("C"));
  env.lines({{"a", 1, 10, 22}, {"b", 1, 10, 17}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "R"}));
  // 10 x 1.22 = 12.20.
  EXPECT_NE(v.text("glob_line").find("C/12.20/12.20/"), std::string::npos);
  // A rate with no letter of its own takes the basic rate's.
  EXPECT_NE(v.text("glob_line").find("C/11.70/11.70/"), std::string::npos);
}

TEST_F(FiskFak, DailyAndPeriodReports) {
  env.rt.vars().set("fisk_zbi", 1.0);
  env.rt.vars().set("lp_fisk", -1.0);
  ASSERT_TRUE(fisk_fak(env.rt, {}));
  EXPECT_EQ(sent(), "\x12\x1bP0#r9E\x1b\\\r\n");
  env.rt.vars().set("glob_line", std::string());
  env.rt.vars().set("lp_fisk", -2.0);
  // The period is read from the description, and the years are sent with two digits: 2011.01.31
  // becomes 11;01;31.
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "2011.01.01 - 2011.01.31"}));
  EXPECT_EQ(sent(), "\x12\x1bP11;01;01;11;01;31#o8B\x1b\\\r\n");
}

TEST_F(FiskFak, OffOrUnusableSettingsSendNothing) {
  env.lines({{"a", 1, 10, 23}});
  env.rt.vars().set("fisk_opc", std::string("N"));
  EXPECT_FALSE(fisk_fak(env.rt, {.description = "R"}));
  env.rt.vars().set("fisk_opc", std::string("T"));
  env.rt.vars().set("fisk_d_name", std::string("  "));
  EXPECT_FALSE(fisk_fak(env.rt, {.description = "R"}));
  env.rt.vars().set("fisk_d_name", std::string("fiskalna"));
  env.rt.vars().set("fisk_ks23", std::string("Z"));
  EXPECT_FALSE(fisk_fak(env.rt, {.description = "R"}));
  EXPECT_EQ(sent(), "");
  // Only the bad letter is told to the user; switched off or with a blank printer name, fisk_fak
  // returns false without a message.
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], is_message({.text = "Niedopuszczalny kod stawki: (Z)"}));
}

TEST_F(FiskFak, NothingToRegisterIsNoFailure) {
  // The line is worth 80 x 1.23 = 98.40, less than the advance of 100, so nothing is left to
  // register. That counts as success and sends no frame.
  env.lines({{"a", 1, 80, 23}});
  EXPECT_TRUE(fisk_fak(env.rt, {.description = "R", .advance = 100}));
  EXPECT_EQ(sent(), "");
}

TEST_F(FiskFak, AZeroTotalCancelsTheReceipt) {
  env.lines({{"a", 1, 0, 23}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "R"}));
  // "0$e" also opens every receipt, so it is searched for together with the closing frame right
  // after it, which only a cancelled receipt has.
  EXPECT_NE(sent().find(frame("0$e", "8E") + "\r\n\x12" + frame("3$d", "8C")), std::string::npos);
  EXPECT_EQ(sent().find("1;0;3$e"), std::string::npos);
}

TEST_F(FiskFak, ANegativeTotalCancelsTheReceipt) {
  // A negative line makes fisk_fak group, and a negative sum registers nothing at all.
  env.lines({{"a", 1, 10, 23}, {"zwrot", 1, -20, 23}});
  // 12.30 - 24.60 leaves -12.30 for the 23% group.
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "R"}));
  EXPECT_EQ(sent(), "");
  // Lines that reach the printer as they stand with a negative total: 12.30 - 24.60.
  env.lines({{"a", 1, 10, 23}, {"zwrot", 1, -20, 23}});
  auto lines = fisk_fak_lines(env.rt, {.description = "R"});
  ASSERT_TRUE(lines);
  // The opening, the header, two items, the cancel and the closing frame; the usual total frame is
  // replaced by the cancel.
  ASSERT_EQ(lines->size(), 6u);
  EXPECT_NE((*lines)[3].find("A/-24.60/-24.60/"), std::string::npos);
  EXPECT_EQ((*lines)[4], frame("0$e", "8E"));
  EXPECT_EQ((*lines)[5], "\x12" + frame("3$d", "8C"));
}

}  // namespace
}  // namespace hlv
