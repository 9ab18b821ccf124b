/*
 * Checks that TestPort opens the device named by the COM setting and returns Ok, or the system's
 * error number with its text from GetErrorMessage. A pseudo-terminal serves as the port, so no
 * serial hardware is needed.
 */
#include "family/fiscal/serial_port.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace hlv {
namespace {

struct pseudo_terminal {
  pseudo_terminal() {
    char name[256];
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~pseudo_terminal() {
    // A descriptor still at -1 was never opened, as when openpty fails.
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  int master = -1, slave = -1;
  std::string path;
};

TEST(TestPort, OpensTheDeviceOfTheComSetting) {
  test::test_env env;
  pseudo_terminal pty;
  ASSERT_FALSE(pty.path.empty());
  env.rt.vars().set("dev_com1", pty.path);
  EXPECT_EQ(TestPort(env.rt, "COM1"), "Ok");
  // Held by another program: not shared.
  int other = ::open(pty.path.c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(other, 0);
  // The lock belongs to this separate opening of the device, so it conflicts even within one
  // process. Without LOCK_NB the call would wait here if TestPort still held a lock of its own.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_EQ(TestPort(env.rt, "COM1"),
            "Error " + std::to_string(EWOULDBLOCK) + ". " + GetErrorMessage(EWOULDBLOCK));
  ::close(other);
  EXPECT_EQ(TestPort(env.rt, "COM1"), "Ok");
}

TEST(TestPort, AMissingPortGivesTheSystemsNumberAndText) {
  test::test_env env;
  env.rt.vars().set("dev_com3", (env.tmp / "ttyS9").string());
  EXPECT_EQ(TestPort(env.rt, "COM3"), "Error 2. No such file or directory");
}

TEST(GetErrorMessage, SystemTextOrBracketsWhenThereIsNone) {
  EXPECT_EQ(GetErrorMessage(2), "No such file or directory");
  EXPECT_EQ(GetErrorMessage(13), "Permission denied");
  EXPECT_EQ(GetErrorMessage(99999), "[]");
}

}  // namespace
}  // namespace hlv
