// ctest: integration
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/fiscal/fisk_fak.h"
#include "family/print/print_run.h"
#include "family/print/text_printer.h"
#include "support/cups_server.h"
#include "support/fiscal_env.h"
#include "support/message_matcher.h"

namespace hlv {
namespace {

// One print server with two queues is started for the whole suite, while each test gets its own
// environment. Jobs therefore stay in the queues from one test to the next: a test must either be
// the first to print or compare with a count taken at its start.
struct FiskFakQueue : ::testing::Test {
  static void SetUpTestSuite() { server = new test::own_cups_server({"fiskalna", "raport"}); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // fisk_ek is not set here, unlike in the fixture of fisk_fak_test.cpp, where the frames are read
  // from glob_line; here they go to the queue named in fisk_d_name.
  FiskFakQueue() {
    auto& v = env.rt.vars();
    v.set("fisk_opc", std::string("T"));
    v.set("fisk_d_name", std::string("fiskalna"));
  }
  static test::own_cups_server* server;
  test::fiscal_env env;
};
test::own_cups_server* FiskFakQueue::server = nullptr;

TEST_F(FiskFakQueue, TheFramesArriveAsOneJobByteForByte) {
  env.lines({{"Olej", 3, 10, 23}});
  ASSERT_TRUE(fisk_fak(env.rt, {.description = "R 1"}));
  auto jobs = server->jobs("fiskalna");
  ASSERT_EQ(jobs.size(), 1u);
  // The check codes worked out by hand from the bytes of each command.
  const std::string expected =
      "\x12\x1bP0$e8E\x1b\\\r\n"
      "\x1bP0;3$h \rR_1" +
      std::string(37, ' ') + "\r \r" + "9A" + "\x1b\\\r\n";
  // This also protects the substr from the end below: with fewer than 12 bytes, size() - 12 would
  // wrap round to a huge position.
  ASSERT_GE(jobs[0].size(), expected.size());
  EXPECT_EQ(jobs[0].substr(0, expected.size()), expected);
  EXPECT_EQ(jobs[0].substr(jobs[0].size() - 12), "\x12\x1bP3$d8C\x1b\\\r\n");
  // 3 x 10 net is 30.00, and with 23% tax 36.90.
  EXPECT_NE(jobs[0].find("x1.0" + std::string(12, ' ') + "\rA/36.90/36.90/"), std::string::npos);

  env.rt.vars().set("lp_fisk", -1.0);
  ASSERT_TRUE(fisk_fak(env.rt, {}));
  jobs = server->jobs("fiskalna", 2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1], "\x12\x1bP0#r9E\x1b\\\r\n");
}

TEST_F(FiskFakQueue, AnUnreachablePrinterIsToldFalseAndAReportRunGoesOnUntouched) {
  auto& v = env.rt.vars();
  // Counted first, because the queue may hold jobs of an earlier test.
  const auto before = server->jobs("fiskalna", 0).size();
  v.set("pri_prn", std::string("0"));
  v.set("pri_prt", std::string("A"));
  ASSERT_TRUE(sprawdz_druk(env.rt));
  // The report is opened before the receipt and gets its second line after it, so a fiscal failure
  // that closed or wrote into the report would show in RAPORT.TXT.
  ldr(env.rt, "przed");
  v.set("fisk_d_name", std::string("nie_ma_takiej"));
  env.lines({{"Olej", 3, 10, 23}});
  EXPECT_FALSE(fisk_fak(env.rt, {.description = "R"}));
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::StartsWith(
                                    "Drukarka fiskalna nie_ma_takiej nie przyjęła wydruku:\n")}));
  ldr(env.rt, "po");
  stop_druk(env.rt);
  EXPECT_EQ(test::read_bytes(env.tmp / "RAPORT.TXT"), "przed\r\npo\r\n");
  EXPECT_EQ(server->jobs("fiskalna", 0).size(), before);
}

}  // namespace
}  // namespace hlv
