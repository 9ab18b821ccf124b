// The host's printer settings button: the form opens over the host window and saves the
// workstation's printer list in the family folder.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPushButton>

#include "dialogs/signin/signed_user.h"
#include "family/print/printer_list.h"
#include "host/host_window.h"
#include "support/qt_app.h"
#include "support/signin_env.h"

namespace hlv {
namespace {

TEST(HostPrinters, TheButtonOpensThePrinterSettings) {
  test::signin_env env("WKS");
  create_signed_user(env.rt);
  ui::dialogs_navigator nav;
  host::host_window window(env.rt, nav);
  window.show();
  QString title;
  int ticks = 0;
  test::when_modal([&](QWidget* w) {
    title = w->windowTitle();
    ticks = static_cast<int>(w->findChildren<QCheckBox*>().size());
    test::button(w, "Zapisz")->click();
  });
  test::button(&window, "Ustawienia drukarek")->click();
  EXPECT_EQ(title, QStringLiteral("Ustawienia drukarek"));
  EXPECT_EQ(ticks, 24);
  auto rows = read_printer_list(printer_list_path(env.rt));
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), 24u);
}

}  // namespace
}  // namespace hlv
