// Workstations signing in at the same moment, each a program of its own: every first
// password and every sign-in time is written, and two workstations choosing the first
// password of one user cannot both win.
#include <stdio.h>

#include <gtest/gtest.h>

#include <memory>

#include "dialogs/signin/password.h"
#include "support/signin_env.h"

namespace hlv {
namespace {

using test::signin_env;

TEST(SignInProcesses, SimultaneousSignInsLoseNothing) {
  signin_env env;
  env.add({{"U1", "Jan", "A", "p1", "S"},
           {"U2", "Ola", "B", "p2", "S"},
           {"U3", "Ewa", "C", "p3", "S"},
           {"U4", "Iza", "D", "p4", "S"},
           {"NOWY", "Nowy", "E", "", "S"}});
  struct run {
    const char* login;
    const char* pass;
    std::unique_ptr<FILE, int (*)(FILE*)> out{nullptr, pclose};
    bool signed_in = false;
  };
  run runs[] = {{"U1", "p1"}, {"U1", "P1"},    {"U2", "p2"},   {"U3", "p3"},
                {"U4", "p4"}, {"NOWY", "aaa"}, {"NOWY", "bbb"}};
  for (auto& r : runs) {
    std::string cmd = std::string("'") + HLV_SIGNIN_PEER + "' '" + env.tmp.path().string() + "' '" +
                      env.rt.family_folder().string() + "' WKS " + r.login + " " + r.pass;
    r.out.reset(popen(cmd.c_str(), "r"));
    ASSERT_NE(r.out, nullptr);
  }
  test::write_bytes(env.tmp / "GO", "");
  int new_user_wins = 0;
  for (auto& r : runs) {
    char line[16] = {};
    ASSERT_NE(fgets(line, sizeof line, r.out.get()), nullptr) << r.login;
    r.signed_in = line[0] == '1';
    if (std::string(r.login) == "NOWY") {
      new_user_wins += r.signed_in;
      if (r.signed_in) {
        EXPECT_TRUE(decr_pas(r.pass, env.stored("NOWY", "pasword")));
      }
    } else {
      EXPECT_TRUE(r.signed_in) << r.login;
    }
  }
  EXPECT_EQ(new_user_wins, 1);
  for (const char* login : {"U1", "U2", "U3", "U4", "NOWY"}) {
    SCOPED_TRACE(login);
    EXPECT_FALSE(env.stored_login(login).empty());
    EXPECT_EQ(password_form(env.stored(login, "pasword")), stored_password::hashed);
  }
}

}  // namespace
}  // namespace hlv
