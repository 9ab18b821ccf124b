// ctest: own application
// The last catch at the edge of the event loop. The test makes the application itself: it is
// what is under test.
#include "ui/program/program_application.h"

#include <gtest/gtest.h>
#include <QTimer>
#include <stdexcept>

#include "family/core/codepage.h"
#include "family/core/recording_port.h"
#include "support/message_matcher.h"

namespace hlv {
namespace {

// An object whose every event lets an exception out, as a faulty event handler does.
struct faulty : QObject {
  bool event(QEvent*) override { throw std::logic_error("zdarzenie"); }
};

// A port whose first box meets one failure more while it is open.
struct port_failing_again : recording_port {
  faulty* again = nullptr;
  answer show_message(const message& m) override {
    answer a = recording_port::show_message(m);
    if (messages().size() == 1) {
      QEvent e(QEvent::User);
      QCoreApplication::sendEvent(again, &e);
    }
    return a;
  }
};

TEST(ProgramApplication, TellsWhatASlotLetOutAndGoesOn) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "program_application_test";
  char* argv[] = {name, nullptr};
  ui::program_application app(argc, argv);
  faulty f;
  port_failing_again port;
  port.again = &f;
  ui::program_application::telling told(app, port);

  QTimer::singleShot(0, [] { throw std::runtime_error(from_utf8("Nie można odczytać ZLEC.DBF")); });
  QTimer::singleShot(0, [] { throw 42; });
  bool went_on = false;
  QTimer::singleShot(0, [&] {
    went_on = true;
    QCoreApplication::quit();
  });
  // Should the loop not go on after a failure, this ends the test rather than hanging it.
  QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(went_on);

  // One box a failure, the second failure of the first box's time in the log only.
  ASSERT_EQ(port.messages().size(), 2u);
  EXPECT_THAT(
      port.messages()[0],
      test::is_message({.text = from_utf8("Nieoczekiwany błąd programu:\nNie można odczytać "
                                          "ZLEC.DBF"),
                        .title = "Nic z tego...",
                        .buttons = buttons::ok,
                        .icon = icon::stop,
                        .timeout_ms = 0}));
  EXPECT_THAT(port.messages()[1],
              test::is_message({.text = from_utf8("Nieoczekiwany błąd programu."),
                                .icon = icon::stop,
                                .timeout_ms = 0}));
}

}  // namespace
}  // namespace hlv
