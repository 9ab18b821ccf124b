// main() of the window tests: the offscreen platform unless a display is asked for, and one
// QApplication that lives exactly as long as the tests.
#include <gtest/gtest.h>
#include <QApplication>

#include "ui/kit/touch.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  hlv::ui::apply_touch_style();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
