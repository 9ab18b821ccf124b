// Terminals registering the same employees at the same moments, each a program of its own:
// every employee's day still alternates in and out a minute apart, so nobody gets two
// arrivals in a row, and no terminal's registration fails.
#include <stdio.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "family/tables/table_registry.h"
#include "support/worktime_env.h"

namespace hlv {
namespace {

TEST(PresenceProcesses, SimultaneousStepsOfOneEmployeeRegisterOnce) {
  test::signin_env env;
  ASSERT_TRUE(create_lob(env.rt));
  constexpr int rounds = 40;
  const char* users[] = {"ADAM", "ADAM", "ADAM", "ADAM", "EWA", "EWA"};
  std::vector<std::unique_ptr<FILE, int (*)(FILE*)>> peers;
  for (const char* user : users) {
    std::string cmd = std::string("'") + HLV_WORKTIME_PEER + "' '" + env.tmp.path().string() +
                      "' WKS " + user + " " + std::to_string(rounds);
    peers.emplace_back(popen(cmd.c_str(), "r"), pclose);
    ASSERT_NE(peers.back(), nullptr);
  }
  test::write_bytes(env.tmp / "GO", "");
  std::map<std::string, int> registered;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    int done = -1, failed = -1;
    ASSERT_EQ(fscanf(peers[i].get(), "%d %d", &done, &failed), 2) << users[i];
    EXPECT_EQ(failed, 0) << users[i];
    registered[users[i]] += done;
  }
  // Every round of an employee is registered by exactly one of his terminals.
  EXPECT_EQ(registered["ADAM"], rounds);
  EXPECT_EQ(registered["EWA"], rounds);
  table* lob = open_lob(env.rt);
  ASSERT_NE(lob, nullptr);
  std::map<std::string, std::vector<std::pair<datetime, std::string>>> days;
  lob->scan([&] {
    days[std::string(rtrim(lob->text("user")))].emplace_back(lob->datetime("time_rej"),
                                                             lob->text("dir"));
    return true;
  });
  for (auto& [user, steps] : days) {
    SCOPED_TRACE(user);
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(rounds));
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].second, i % 2 ? "O" : "I") << i;
      if (i > 0) {
        EXPECT_GT(steps[i].first, steps[i - 1].first) << i;
      }
    }
  }
}

}  // namespace
}  // namespace hlv
