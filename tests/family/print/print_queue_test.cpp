// ctest: integration
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/print/print_run.h"
#include "family/print/text_printer.h"
#include "support/cups_server.h"
#include "support/message_matcher.h"
#include "support/scripted_print_port.h"
#include "support/test_env.h"

namespace hlv {
namespace {

// One print server with the queue hlv_report serves the whole suite, since it is created before
// the first test and deleted after the last, while env and port are new for each test. The
// constructor hands the port to the runtime and sets the printer variables before a test body
// runs, so sprawdz_druk finds both ready.
struct PrintQueue : ::testing::Test {
  static void SetUpTestSuite() { server = new test::own_cups_server({"hlv_report"}); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  PrintQueue() {
    env.rt.printing().set_port(&port);
    auto& v = env.rt.vars();
    v.set("pri_prn", std::string("W"));
    v.set("pri_prt", std::string("P"));
    v.set("PRI_PAG", std::string("9E"));
    v.set("pd_tppl", std::string("M"));
    v.set("fisk_ek", false);
  }
  static test::own_cups_server* server;
  test::test_env env;
  test::scripted_print_port port;
};
test::own_cups_server* PrintQueue::server = nullptr;

TEST_F(PrintQueue, EachPrintRunIsOneRawJobOfExactlyItsBytes) {
  auto& v = env.rt.vars();
  port.choose_next("hlv_report");
  ASSERT_TRUE(sprawdz_druk(env.rt));
  // The second run below sends no setup text, so its job holding just "drugi" and a line end shows
  // that nothing carries over from this run.
  ldr(env.rt, v.text("land1") + v.text("p12") + "Zestawienie zleceń");
  for (int i = 0; i < 300; ++i) ldr(env.rt, "Wiersz " + std::to_string(i));
  ldr(env.rt, v.text("wysuw"));
  stop_druk(env.rt);
  EXPECT_TRUE(env.ui.messages().empty());

  port.choose_next("hlv_report");
  ASSERT_TRUE(sprawdz_druk(env.rt));
  ldr(env.rt, "drugi");
  stop_druk(env.rt);

  auto jobs = server->jobs("hlv_report", 2);
  // Stops the test here, because the indexing below needs both jobs.
  ASSERT_EQ(jobs.size(), 2u);
  // Mazovia: ń is A4.
  std::string first = "\x1b&l1O\x1b&k5W\x1b&k5W\x1b(9E\x1b(s0p12h12v0b3TZestawienie zlece\xa4\r\n";
  // ldr ends what it is given with CR LF, even the lone form feed from wysuw.
  for (int i = 0; i < 300; ++i) first += "Wiersz " + std::to_string(i) + "\r\n";
  first += "\f\r\n";
  EXPECT_EQ(jobs[0], first);
  EXPECT_EQ(jobs[1], "drugi\r\n");
  EXPECT_TRUE(port.windows.empty());
}

TEST_F(PrintQueue, AQueueThatDoesNotExistIsToldAndPrintsNothing) {
  // Starting and writing still succeed with an unknown queue; the user gets one message by the end
  // of the run.
  port.choose_next("no_such_queue");
  ASSERT_TRUE(sprawdz_druk(env.rt));
  ldr(env.rt, "x");
  stop_druk(env.rt);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.title = "Nic z tego..."}));
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::StartsWith(
                                    "Wydruk nie został wysłany na no_such_queue:\n")}));
}

}  // namespace
}  // namespace hlv
