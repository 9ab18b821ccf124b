#include "family/fiscal/fisk_hd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/fiscal_env.h"
#include "support/message_matcher.h"

namespace hlv {
namespace {

using test::is_message;
using test::read_bytes;
using test::write_bytes;

// HLV_TEST_DATA must be set when these tests run, because a std::string can't be made from the
// null that getenv returns otherwise. The two HLV_FISK variables belong to the whole process, so
// they are cleared again after each test.
struct FiskHd : ::testing::Test {
  FiskHd() {
    auto& v = env.rt.vars();
    v.set("fisk_prg", std::string(std::getenv("HLV_TEST_DATA")) + "/fiscal");
    v.set("fisk_com", 1.0);
    ::setenv("HLV_FISK_LOG", log.c_str(), 1);
    ::unsetenv("HLV_FISK_ANSWER");
  }
  ~FiskHd() override {
    ::unsetenv("HLV_FISK_LOG");
    ::unsetenv("HLV_FISK_ANSWER");
  }
  // What the stand-in was given: its arguments and the request.
  std::vector<std::string> seen() const {
    std::vector<std::string> out;
    std::string text = read_bytes(log), line;
    for (char c : text) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    // The request comes last and has no line end of its own, so what is left after the last
    // newline is one more entry.
    out.push_back(line);
    return out;
  }
  test::fiscal_env env{datetime{date{2026, 12, 22}, 9, 30, 0}};
  // Must stay below env, since members are initialised in the order they are declared and this one
  // uses env.tmp.
  std::filesystem::path log = env.tmp / "fisk_phd.log";
};

TEST_F(FiskHd, RequestCarriesGrossGroszeLetterDigitsAndTheCleanedDescription) {
  // Amounts are whole grosze with tax: 3 x 10 x 1.23 = 36.90 becomes 3690. The rates 23, 8, -1 and
  // -2 give the digits 0, 1, 4 and 6. Quotes and the @ sign are dropped from the name, as @ begins
  // every tag; the blanks on both sides of it remain, hence the two before "Lodz". The quantity is
  // added only where it isn't 1.
  env.lines({{"Olej \"5W30\" @ Łódź", 3, 10, 23},
             {"Filtr", 1, 12.5, 8},
             {"Usługa zwolniona", 1, 100, -1},
             {"Opłata", 1, 2, -2}});
  auto request = fisk_hd_request(env.rt, {.payment_form = "2", .remark1 = "Uwaga"});
  ASSERT_TRUE(request);
  EXPECT_EQ(*request,
            "@BEG@OPSOlej 5W30  Lodz x3.0@BRT3690@VAT0@END"
            "@BEG@OPSFiltr@BRT1350@VAT1@END"
            "@BEG@OPSUsluga zwolniona@BRT10000@VAT4@END"
            "@BEG@OPSOplata@BRT200@VAT6@END"
            "@BEG@FRM2@END@BEG@UW1Uwaga@END");
  // Gross prices are taken as they stand.
  env.lines({{"Olej", 3, 10, 23}});
  // The quantity is applied here, 3 x 10.00 = 3000, while fisk_fak takes the same price kind
  // without it. With no payment form given, 6 is sent.
  EXPECT_EQ(*fisk_hd_request(env.rt, {.price_kind = "B"}),
            "@BEG@OPSOlej x3.0@BRT3000@VAT0@END@BEG@FRM6@END");
}

TEST_F(FiskHd, DescriptionIsCutToTheLineWidthSetting) {
  // The settings file may hold the width as a number or as a text.
  for (const value& width : {value{8.0}, value{std::string("8")}, value{std::string(" 8 ")}}) {
    env.rt.vars().set("fisk_line", width);
    env.lines({{"Klocki ham. przód", 2, 10, 23}});
    // The cut comes after the quantity is added, so a width of 8 loses "x2.0" as well; the amount
    // still counts both pieces: 2 x 10 x 1.23 = 24.60.
    EXPECT_EQ(*fisk_hd_request(env.rt, {}), "@BEG@OPSKlocki h@BRT2460@VAT0@END@BEG@FRM6@END")
        << as_text(width);
  }
}

TEST_F(FiskHd, GroupedWithAnAdvanceTheBasicRateLineIsMarked) {
  // The 8% group is 108.00. The two 23% lines make 320 x 1.23 = 393.60, and the whole advance of
  // 100 comes off them, leaving 293.60.
  env.lines({{"a", 1, 100, 8}, {"b", 1, 300, 23}, {"c", 1, 20, 23}});
  ASSERT_TRUE(fisk_hd(env.rt, {.description = "Naprawa 4711", .advance = 100}));
  auto s = seen();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[4],
            "@BEG@OPSNaprawa 4711@BRT10800@VAT1@END"
            "@BEG@OPSNaprawa 4711                    -zalicz.@BRT29360@VAT0@END"
            "@BEG@FRM6@END");
}

TEST_F(FiskHd, RunsTheProgramWithTheConnectionAndRemovesTheAnsweredRequest) {
  env.lines({{"Olej", 3, 10, 23}});
  ASSERT_TRUE(fisk_hd(env.rt, {.description = "R"}));
  // 9:30:00 is second 34200 of the day, and the name ends with its last four digits, 4200.
  const auto file = env.tmp / "user" / "PAR_34564200.FSK";
  EXPECT_EQ(seen(), (std::vector<std::string>{"3", "COM", "1", file.string(),
                                              "@BEG@OPSOlej x3.0@BRT3690@VAT0@END@BEG@FRM6@END"}));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(env.ui.messages().empty());

  // With port 0 the connection goes by address and port number instead, and 6666.0 must be passed
  // without a decimal part.
  env.rt.vars().set("fisk_com", 0.0);
  env.rt.vars().set("fisk_ip", std::string("127.0.0.1"));
  env.rt.vars().set("fisk_port", 6666.0);
  env.lines({{"Olej", 1, 10, 23}});
  ASSERT_TRUE(fisk_hd(env.rt, {}));
  EXPECT_EQ(seen()[1], "127.0.0.1");
  EXPECT_EQ(seen()[2], "6666");
}

TEST_F(FiskHd, ThePortIsReadAsANumberOrAsAText) {
  auto& v = env.rt.vars();
  v.set("fisk_ip", std::string("10.0.0.7"));
  v.set("fisk_port", std::string("9100"));
  // A COM number may have blanks round it as a text. Zero, as a number or a text, and an empty
  // text all mean the network address.
  struct {
    value com;
    std::vector<std::string> connection;
  } ports[] = {{1.0, {"COM", "1"}},
               {std::string("1"), {"COM", "1"}},
               {std::string(" 2 "), {"COM", "2"}},
               {std::string("0"), {"10.0.0.7", "9100"}},
               {std::string(), {"10.0.0.7", "9100"}},
               {0.0, {"10.0.0.7", "9100"}}};
  for (const auto& p : ports) {
    v.set("fisk_com", p.com);
    env.lines({{"Olej", 1, 10, 23}});
    ASSERT_TRUE(fisk_hd(env.rt, {}));
    auto s = seen();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{s[1], s[2]}), p.connection) << as_text(p.com);
  }
}

TEST(FiskHdName, HasBlanksInTheFirstThousandSecondsOfTheDay) {
  struct {
    int h, m, s;
    // The seconds fill four places, with blanks on the left: 999 becomes " 999" and 5 becomes "
    // 5", while 86399 keeps only 6399.
    const char* name;
  } cases[] = {{0, 16, 39, "PAR_3456 999.FSK"},
               {0, 0, 5, "PAR_3456   5.FSK"},
               {23, 59, 59, "PAR_34566399.FSK"}};
  for (const auto& c : cases) {
    test::fiscal_env env(datetime{date{2026, 12, 22}, c.h, c.m, c.s});
    EXPECT_EQ(fisk_request_file(env.rt), env.tmp / "user" / c.name);
  }
}

TEST_F(FiskHd, ThreeLinesIsTheWholeRequest) {
  env.lines({{"Olej", 3, 10, 23}});
  // This description replaces the whole request, and the invoice line set above doesn't appear in
  // it.
  ASSERT_TRUE(fisk_hd(env.rt, {.description = "3LINIE"}));
  EXPECT_EQ(seen().back(), "3LINIE");
}

TEST_F(FiskHd, AnAnswerOtherThanGotoweIsShownAndFails) {
  ::setenv("HLV_FISK_ANSWER", "BLAD 12: brak papieru", 1);
  env.lines({{"Olej", 1, 10, 23}});
  EXPECT_FALSE(fisk_hd(env.rt, {}));
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              is_message({.text = "Fiskalizacja nie powiodła się...\nBLAD 12: brak papieru",
                          .title = "Hm...",
                          .timeout_ms = 4000}));
  // A refused request is removed too, so it can't block the next receipt as a pending one.
  EXPECT_FALSE(std::filesystem::exists(fisk_request_file(env.rt)));
}

TEST_F(FiskHd, RefusalsTellTheUserAndRunNothing) {
  // No letter belongs to a rate of 7%, so the message shows empty brackets.
  env.lines({{"Olej", 1, 10, 7}});
  EXPECT_FALSE(fisk_hd(env.rt, {}));
  env.rt.vars().set("fisk_ks23", std::string("H"));
  env.lines({{"Olej", 1, 10, 23}});
  EXPECT_FALSE(fisk_hd(env.rt, {}));
  // The letter is made valid again, or the call would stop at it and never reach the missing
  // program.
  env.rt.vars().set("fisk_ks23", std::string("A"));
  env.rt.vars().set("fisk_prg", (env.tmp / "nowhere").string());
  EXPECT_FALSE(fisk_hd(env.rt, {}));
  ASSERT_EQ(env.ui.messages().size(), 3u);
  EXPECT_THAT(env.ui.messages()[0], is_message({.text = "Niedopuszczalny kod stawki: ()",
                                                .title = "Nic z tego...",
                                                .timeout_ms = 4000}));
  EXPECT_THAT(env.ui.messages()[1], is_message({.text = "Niedopuszczalny kod stawki: (H)"}));
  EXPECT_THAT(env.ui.messages()[2],
              is_message({.text = "Brak programu komunikacyjnego FISK_PHD - fiskalizacja "
                                  "niemożliwa...",
                          .title = "Nic z tego..."}));
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(FiskHd, APendingRequestIsNeverOverwritten) {
  env.lines({{"Olej", 1, 10, 23}});
  const auto pending = fisk_request_file(env.rt);
  // Stands under the very name that fisk_hd will choose, as the clock doesn't move between the two
  // calls.
  write_bytes(pending, "@BEG@OPSpoprzedni@END");
  EXPECT_FALSE(fisk_hd(env.rt, {}));
  EXPECT_EQ(read_bytes(pending), "@BEG@OPSpoprzedni@END");
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], is_message({.title = "Nic z tego..."}));
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(FiskHd, AFullDiskLeavesNoRequestAndRunsNothing) {
  env.lines({{std::string(40, 'x'), 1, 10, 23}});
  {
    // The name alone is 40 characters, so the request can't be written whole within 20 bytes.
    test::file_size_limit full(20);
    EXPECT_FALSE(fisk_hd(env.rt, {}));
  }
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              is_message({.text = "Brak dostępu do foldera: " + (env.tmp / "user").string() +
                                  " - fiskalizacja niemożliwa...",
                          .title = "Nic z tego..."}));
  // The part that was written must be removed, or it would stand as a pending request.
  EXPECT_TRUE(std::filesystem::is_empty(env.tmp / "user"));
  EXPECT_FALSE(std::filesystem::exists(log));
}

}  // namespace
}  // namespace hlv
