// ctest: integration
#include <gtest/gtest.h>

#include "family/net/ftp_client.h"
#include "startup/opcje.h"
#include "support/servers.h"
#include "support/test_env.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

TEST(OptionsConnectionTest, UsesWhatIsTypedSavedOrNot) {
  test::test_env env;
  create_advisors(env.rt);
  create_connection(env.rt);
  test::test_ftp server;
  const auto& ftp = server.target();

  opcje o(env.rt);
  std::vector<std::string> seen;
  // Called with each status text before the work blocks, so that a window could show it in time;
  // the last text seen is also the final status.
  o.before_blocking([&](const std::string& s) { seen.push_back(s); });
  o.set_server(" " + ftp.host + " ");
  o.set_user(ftp.user + " ");
  // Only the password is wrong here. The blanks around host and user stay for the next attempt,
  // and its success shows that they are dropped before connecting.
  o.set_password(ftp.password + "x");
  o.test_connection();
  EXPECT_EQ(seen, (std::vector<std::string>{"czekaj...", "trwa łączenie...",
                                            "Nie można nawiązać połączenia z serwerem..."}));
  EXPECT_EQ(o.status(), seen.back());

  o.set_password(" " + ftp.password);
  o.test_connection();
  EXPECT_EQ(o.status(), "Połączenie nawiązano (parametry poprawne)...");

  // A port with no listener, so this attempt fails at the connection and not at the login.
  o.set_server("127.0.0.1:" + std::to_string(test::free_loopback_port()));
  o.test_connection();
  EXPECT_EQ(o.status(), "Nie można nawiązać połączenia z serwerem...");

  // The test tells only through the status field, and saves nothing.
  EXPECT_TRUE(env.ui.messages().empty());
  EXPECT_EQ(env.rt.vars().text("con_name"), "");
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "CON_PAR.MEM"));
  // Two failed attempts and a successful one must all have closed their handles.
  EXPECT_EQ(open_internet_handles(), 0u);
}

}  // namespace
}  // namespace hlv
