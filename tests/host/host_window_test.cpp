// The host of the family dialogs as its user meets it: signing in at start, the register
// behind the general password and the help beside the window, each through the real windows.
#include "host/host_window.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/signin/password.h"
#include "dialogs/signin/signed_user.h"
#include "dialogs/signin/signin_env.h"
#include "family/files/mem_file.h"
#include "support/qt_app.h"
#include "ui/dialogs/help/rkm_help_view.h"

namespace hlv {
namespace {

using test::box;
using test::button;

bool shows(QWidget* w, const QString& text) {
  for (auto* l : w->findChildren<QLabel*>())
    if (l->isVisible() && l->text().contains(text)) return true;
  return false;
}

// Signs in through the window that the next tap opens; the names are ASCII, the test being
// compiled as UTF-8 and the table keeping Windows-1250.
void sign_in_as(const char* login, const char* password) {
  test::when_modal([login, password](QWidget* w) {
    QTest::keyClicks(box(w, "Login"), QString::fromLatin1(login));
    QTest::keyClick(box(w, "Login"), Qt::Key_Tab);
    QTest::keyClicks(box(w, "Hasło"), QString::fromLatin1(password));
    button(w, "Zatwierdź...")->click();
    if (w->isVisible()) {
      ADD_FAILURE() << "the sign-in stayed open";
      button(w, "Rezygnacja")->click();
    }
  });
}

TEST(HostWindow, SignsInAndOffersTheRegisterAndTheHelp) {
  test::signin_env env("WKS");
  env.add({{"ADAM", "Adam", "Nowak", "tajne", "A,D"}, {"BOLO", "Bolek", "Zieba", "", "BLOKADA"}});
  ASSERT_TRUE(save_mem_values(env.rt, "HLV_INST.MEM", {{"inst_haslo", *hash_password("DEMO")}}));
  create_signed_user(env.rt);
  ui::dialogs_navigator nav;
  host::host_window window(env.rt, nav);
  window.show();
  EXPECT_TRUE(shows(&window, QStringLiteral("Nikt nie jest zalogowany.")));

  sign_in_as("adam", "TAJNE");
  window.sign_in_again();  // as the program does at start
  EXPECT_EQ(env.rt.vars().text("has_user"), "ADAM");
  EXPECT_TRUE(shows(&window, QStringLiteral("Adam Nowak (ADAM)")));

  // Signing in again replaces the user; a blocked one leaves nobody signed in.
  test::when_modal([](QWidget* w) {
    QTest::keyClicks(box(w, "Login"), QStringLiteral("bolo"));
    QTest::keyClick(box(w, "Login"), Qt::Key_Tab);
  });
  button(&window, "Zaloguj ponownie")->click();
  EXPECT_EQ(env.rt.vars().text("has_user"), "");
  EXPECT_TRUE(shows(&window, QStringLiteral("Nikt nie jest zalogowany.")));

  int rows = -1;
  test::when_modal([&rows](QWidget* w) {
    QTest::keyClicks(box(w, "Podaj hasło ogólne"), QStringLiteral("demo"));
    QTest::keyClick(box(w, "Podaj hasło ogólne"), Qt::Key_Return);
    auto* list = w->findChild<QTableWidget*>();
    rows = list && list->isVisible() ? list->rowCount() : -1;
    QTest::keyClick(w, Qt::Key_Escape);
  });
  button(&window, "Użytkownicy systemu")->click();
  EXPECT_EQ(rows, 2);

  auto* topics = window.findChild<QComboBox*>();
  ASSERT_NE(topics, nullptr);
  EXPECT_EQ(topics->count(), 18);
  topics->setCurrentIndex(topics->findData(QStringLiteral("QRB1")));
  button(&window, "Pomoc")->click();
  ui::rkm_help_view* help = nav.help_window();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());  // beside the host, which goes on taking taps
  EXPECT_TRUE(shows(help, QStringLiteral("Stawki VAT")));
  EXPECT_FALSE(help->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
  button(help, "Koniec")->click();
  QApplication::processEvents();
  EXPECT_FALSE(nav.help_window() && nav.help_window()->isVisible());
}

}  // namespace
}  // namespace hlv
