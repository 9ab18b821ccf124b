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

#include "dialogs/contractors/supplier_table.h"
#include "dialogs/signin/password.h"
#include "dialogs/signin/signed_user.h"
#include "family/core/codepage.h"
#include "family/files/mem_file.h"
#include "support/message_matcher.h"
#include "support/qt_app.h"
#include "support/signin_env.h"
#include "ui/dialogs/console/comm_line_view.h"
#include "ui/dialogs/contractors/dostawcy_view.h"
#include "ui/dialogs/games/games_view.h"
#include "ui/dialogs/help/rkm_help_view.h"

namespace hlv {
namespace {

using test::box;
using test::button;

// Searches the labels at any depth under w and accepts a part of their text. A label counts as
// visible when its window is shown too, so a test must call show() on the window before it asks.
bool shows(QWidget* w, const QString& text) {
  for (auto* l : w->findChildren<QLabel*>())
    if (l->isVisible() && l->text().contains(text)) return true;
  return false;
}

// Signs in through the window that the next tap opens; the names are ASCII, the test being
// compiled as UTF-8 and the table keeping Windows-1250.
void sign_in_as(const char* login, const char* password) {
  // The handler has to be set before the call that opens the sign-in, because that call does not
  // return until the window is closed.
  test::when_modal([login, password](QWidget* w) {
    QTest::keyClicks(box(w, "Login"), QString::fromLatin1(login));
    QTest::keyClick(box(w, "Login"), Qt::Key_Tab);
    QTest::keyClicks(box(w, "Hasło"), QString::fromLatin1(password));
    button(w, "Zatwierdź...")->click();
    // A refused sign-in would leave the modal window open and the test waiting in it, so the
    // failure is recorded and the window is closed by its other button.
    if (w->isVisible()) {
      ADD_FAILURE() << "the sign-in stayed open";
      button(w, "Rezygnacja")->click();
    }
  });
}

TEST(HostWindow, SignsInAndOffersTheRegisterAndTheHelp) {
  test::signin_env env("WKS");
  // BOLO has no password and carries BLOKADA where ADAM has his rights, which makes him the
  // blocked user of the second sign-in.
  env.add({{"ADAM", "Adam", "Nowak", "tajne", "A,D"}, {"BOLO", "Bolek", "Zieba", "", "BLOKADA"}});
  ASSERT_TRUE(save_mem_values(env.rt, "HLV_INST.MEM", {{"inst_haslo", *hash_password("DEMO")}}));
  create_signed_user(env.rt);
  ui::dialogs_navigator nav;
  host::host_window window(env.rt, nav);
  window.show();
  EXPECT_TRUE(shows(&window, QStringLiteral("Nikt nie jest zalogowany.")));

  // The table holds "ADAM" and "tajne" while the test types "adam" and "TAJNE", so this also
  // checks that letter case does not matter in either box.
  sign_in_as("adam", "TAJNE");
  window.sign_in_again();  // as the program does at start
  EXPECT_EQ(env.rt.vars().text("has_user"), "ADAM");
  EXPECT_TRUE(shows(&window, QStringLiteral("Adam Nowak (ADAM)")));

  // Signing in again replaces the user; a blocked one leaves nobody signed in.
  test::when_modal([](QWidget* w) {
    QTest::keyClicks(box(w, "Login"), QStringLiteral("bolo"));
    // The handler ends here and taps no button: leaving the Login box with a blocked name is
    // enough to end the sign-in.
    QTest::keyClick(box(w, "Login"), Qt::Key_Tab);
  });
  button(&window, "Zaloguj ponownie")->click();
  EXPECT_EQ(env.rt.vars().text("has_user"), "");
  EXPECT_TRUE(shows(&window, QStringLiteral("Nikt nie jest zalogowany.")));

  // Starts at -1, so a handler that did not run, or a list still hidden after the password, cannot
  // pass for a list with no rows.
  int rows = -1;
  test::when_modal([&rows](QWidget* w) {
    QTest::keyClicks(box(w, "Podaj hasło ogólne"), QStringLiteral("demo"));
    // The general password was saved as the hash of "DEMO" and is typed here as "demo". The list
    // is looked up after Return, once the password has been taken.
    QTest::keyClick(box(w, "Podaj hasło ogólne"), Qt::Key_Return);
    auto* list = w->findChild<QTableWidget*>();
    rows = list && list->isVisible() ? list->rowCount() : -1;
    QTest::keyClick(w, Qt::Key_Escape);
  });
  button(&window, "Użytkownicy systemu")->click();
  // Both ADAM and BOLO are listed; being blocked does not take a user out of the register.
  EXPECT_EQ(rows, 2);

  auto* topics = window.findChild<QComboBox*>();
  ASSERT_NE(topics, nullptr);
  EXPECT_EQ(topics->count(), 18);
  // The topic is chosen by the data of its item, not by its caption. An unknown code would give
  // index -1 and leave the box with nothing selected.
  topics->setCurrentIndex(topics->findData(QStringLiteral("QRB1")));
  button(&window, "Pomoc")->click();
  ui::rkm_help_view* help = nav.help_window();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());  // beside the host, which goes on taking taps
  EXPECT_TRUE(shows(help, QStringLiteral("Stawki VAT")));
  EXPECT_FALSE(help->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
  button(help, "Koniec")->click();
  QApplication::processEvents();
  // Once the pending events have run, the help may be either gone or merely hidden, and both count
  // as closed.
  EXPECT_FALSE(nav.help_window() && nav.help_window()->isVisible());
}

TEST(HostWindow, OffersTheConsoleBehindItsPhraseAndTheBiorhythms) {
  test::signin_env env("WKS");
  auto phrase = hash_password("abc def");
  ASSERT_TRUE(phrase);
  ASSERT_TRUE(
      save_mem_values(env.rt, "HLV_INST.MEM", {{"inst_konsola", *phrase}, {"inst_kon_dl", 7.0}}));
  create_signed_user(env.rt);
  ui::dialogs_navigator nav;
  host::host_window window(env.rt, nav);
  window.show();

  QString log;
  test::when_modal([&log](QWidget* phrase_box) {
    QTest::keyClicks(phrase_box->findChild<QLineEdit*>(), QStringLiteral("ABC DEF"));
    button(phrase_box, "Gotowe")->click();
    // Set from inside the first handler, after "Gotowe": the console opens once the phrase box has
    // closed, so its handler must be waiting by the time this one returns.
    test::when_modal([&log](QWidget* w) {
      auto* console = qobject_cast<ui::com_line_view*>(w);
      if (!console) {
        ADD_FAILURE() << "no console window";
        return;
      }
      console->command_box()->setEditText(QStringLiteral("set('z_konsoli', get('glob_sys'))"));
      button(w, "Wykonaj")->click();
      log = console->log_box()->toPlainText();
      button(w, "Koniec")->click();
    });
  });
  button(&window, "Wiersz poleceń")->click();
  EXPECT_EQ(log, QStringLiteral("set('z_konsoli', get('glob_sys'))"));
  // The log shows just the text of the command. This value shows that it ran on the host's own
  // runtime: get('glob_sys') gave the "WKS" the environment was built with, and set stored it.
  EXPECT_EQ(env.rt.vars().text("z_konsoli"), "WKS");

  QString bars;
  test::when_modal([&bars](QWidget* w) {
    auto* screen = qobject_cast<ui::games2_view*>(w);
    // If another window opened, bars stays empty and the comparison below fails, while the button
    // is still tapped to close the window.
    if (screen) bars = screen->label(2)->text();
    button(w, "Powrót do pracy")->click();
  });
  button(&window, "Powinowactwa")->click();
  EXPECT_EQ(bars, QStringLiteral("Cykl intelektualny -  39 %"));
  bool chart = false;
  test::when_modal([&chart](QWidget* w) {
    chart = qobject_cast<ui::games1_view*>(w) != nullptr;
    QTest::keyClick(w, Qt::Key_Escape);
  });
  button(&window, "Biorytmy")->click();
  EXPECT_TRUE(chart);
}

TEST(HostWindow, OpensTheModulesSupplierRegisterWhoseButtonRemovesAndRestores) {
  test::signin_env env("SKL");
  create_signed_user(env.rt);
  ui::dialogs_navigator nav;
  host::host_window window(env.rt, nav);

  window.show();
  // Without the module's supplier table the register says so and opens no window.
  button(&window, "Kartoteka dostawców")->click();
  // Stops the test here when there is no message, since back() on an empty list is undefined.
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_THAT(
      env.ui.messages().back(),
      test::is_message({.text = from_utf8("Kartoteka dostawców: tabela DST nie jest otwarta.")}));

  // Created after the refused tap, so the same host window is seen first without the table and
  // then with it.
  ASSERT_TRUE(create_dst(env.rt, "SKL"));
  {
    // The rows are written through a second runtime, which the end of this block destroys before
    // the host opens the register.
    test::signin_env::other_rt o(env);
    table* t = o.rt.tables().open(dst_name, {});
    ASSERT_NE(t, nullptr);
    // Code 17 goes in before code 3 on purpose: the order by code then differs from the order of
    // the records, and AUTOPART is first in the register but record 2 in the file.
    ASSERT_TRUE(t->append({{"kod", 17.0}, {"nazwa", std::string("WIMAR")}}));
    ASSERT_TRUE(t->append({{"kod", 3.0}, {"nazwa", std::string("AUTOPART")}}));
  }
  std::vector<QString> captions;
  int rows = -1;
  test::when_modal([&](QWidget* w) {
    auto* view = qobject_cast<ui::supplier_register_view*>(w);
    ASSERT_NE(view, nullptr);
    rows = view->grid1()->rowCount();
    captions.push_back(view->removal_button()->text());
    // No row is chosen first, so the tap acts on the row the register opens at. The caption is
    // read before and after it, as the same button then offers to restore.
    view->removal_button()->click();
    captions.push_back(view->removal_button()->text());
    QTest::keyClick(w, Qt::Key_Escape);
  });
  button(&window, "Kartoteka dostawców")->click();
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Usuń"), QStringLiteral("Przywróć")}));
  // The first by code is marked removed in the file.
  test::signin_env::other_rt o(env);
  // Read through a fresh runtime, so the mark is found if it reached the file and not just the
  // memory of the host.
  table* t = o.rt.tables().open(dst_name, {});
  ASSERT_NE(t, nullptr);
  // Record 2 is the second one appended, the supplier with code 3. Finding the mark on record 1
  // instead would mean that the register went by file order.
  ASSERT_TRUE(t->go_to(2));
  EXPECT_EQ(t->number("kod"), 3);
  EXPECT_EQ(t->text("stat_acc"), "A");
}

}  // namespace
}  // namespace hlv
