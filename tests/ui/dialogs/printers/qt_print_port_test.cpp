// ctest: integration
#include "ui/dialogs/printers/qt_print_port.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include "support/cups_server.h"
#include "support/qt_app.h"

namespace hlv {
namespace {

// The print dialog lists the print server's queues; the one chosen comes back by name, and
// a cancelled dialog gives nothing.
TEST(QtPrintPort, ThePrinterChoiceGivesTheChosenQueue) {
  test::own_cups_server server({"Biuro", "Magazyn"});
  ui::qt_print_port port;
  QString button;
  int printers = 0;
  test::when_modal([&](QWidget* w) {
    auto* box = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    button = box->button(QDialogButtonBox::Ok)->text();
    for (auto* c : w->findChildren<QComboBox*>()) {
      int at = c->findText(QStringLiteral("Magazyn"));
      if (at < 0) continue;
      c->setCurrentIndex(at);
      printers = c->count();
    }
    box->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(port.choose_printer(print_port::purpose::assign),
            std::optional<std::string>("Magazyn"));
  EXPECT_EQ(button, QStringLiteral("Wybierz"));
  EXPECT_EQ(printers, 2);  // the queues, and no file to print into

  test::when_modal([](QWidget* w) {
    w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(port.choose_printer(print_port::purpose::print), std::nullopt);
}

}  // namespace
}  // namespace hlv
