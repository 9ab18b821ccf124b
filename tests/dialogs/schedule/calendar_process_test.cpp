// Workstations showing the same months at the same moment, each a program of its own: every
// month of the company and of the employee is made once.
#include <stdio.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "dialogs/schedule/calendar.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"
#include "support/test_env.h"

namespace hlv {
namespace {

TEST(CalendarProcesses, MonthsMadeAtOnceAreMadeOnce) {
  test::test_env env;
  env.rt.vars().set("glob_sys", std::string("WKS"));
  create_table_access_globals(env.rt);
  ASSERT_TRUE(open_schedule_tables(env.rt));
  std::vector<std::unique_ptr<FILE, int (*)(FILE*)>> peers;
  for (int i = 0; i < 5; ++i) {
    std::string cmd =
        std::string("'") + HLV_SCHEDULE_PEER + "' '" + env.tmp.path().string() + "' WKS 2024 103";
    peers.emplace_back(popen(cmd.c_str(), "r"), pclose);
    ASSERT_NE(peers.back(), nullptr);
  }
  test::write_bytes(env.tmp / "GO", "");
  for (auto& p : peers) {
    int made = -1;
    ASSERT_EQ(fscanf(p.get(), "%d", &made), 1);
    EXPECT_EQ(made, 12);  // every workstation had every month
  }
  table* day = calendar_table(env.rt);
  ASSERT_NE(day, nullptr);
  std::map<std::string, int> records;
  day->set_order(1);
  day->scan([&] {
    ++records[day->key()];
    return true;
  });
  EXPECT_EQ(records.size(), 24u);  // twelve company months and twelve of the employee
  for (const auto& [key, n] : records) EXPECT_EQ(n, 1) << key;
  ASSERT_TRUE(find_month(*day, 2024, 2, "P", 103));
  EXPECT_EQ(day->text("d_29"), "R");
}

}  // namespace
}  // namespace hlv
