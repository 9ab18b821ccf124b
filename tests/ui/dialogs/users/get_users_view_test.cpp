/*
 * Exercises the user register's window in two stages: a prompt for the general password, then the
 * list with its edit boxes. The fixture stores the password's hash and two users before it opens
 * the model, and each test acts inside a when_modal lambda while exec() blocks. One test gets
 * through the prompt, adds a user and leaves with Escape; the other gives a wrong password, which
 * closes the window by itself.
 */
#include "ui/dialogs/users/get_users_view.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/signin/password.h"
#include "family/files/mem_file.h"
#include "support/qt_app.h"
#include "support/signin_env.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

using test::box;
using test::button;

// Stands in for the screens the register can open: the help key is kept for the test to read, the
// other two calls do nothing.
struct no_screens : users_screens {
  void open_get_users(get_users&) override {}
  void print_dr_kody(const dr_kody_report&) override {}
  void open_help(std::string_view key) override { help = std::string(key); }
  std::string help;
};

// The names are ASCII: this test is compiled as UTF-8 and the table keeps Windows-1250.
struct view_fixture : ::testing::Test {
  // The hash has to be in HLV_INST.MEM and the screens set before open(), so that the model starts
  // with both in place. BOLO carries "BLOKADA" to give the list one blocked user.
  view_fixture() {
    EXPECT_TRUE(save_mem_values(env.rt, "HLV_INST.MEM", {{"inst_haslo", *hash_password("AB12")}}));
    env.add({{"ADAM", "Adam", "Nowak", "tajne", "A"}, {"BOLO", "Bolek", "Zieba", "", "BLOKADA"}});
    model.set_screens(&screens);
    model.open();
  }
  test::signin_env env;
  no_screens screens;
  get_users model{env.rt, "WKS"};
};

TEST_F(view_fixture, OnlyThePromptUntilTheGeneralPasswordThenTheRegister) {
  ui::get_users_view view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Definiowanie listy użytkowników systemu WKS"));
  test::when_modal([this](QWidget* w) {
    QLineEdit* general = box(w, "Podaj hasło ogólne");
    ASSERT_NE(general, nullptr);
    // The table exists from the start and is merely hidden, so this pointer serves both stages.
    auto* list = w->findChild<QTableWidget*>();
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(button(w, "Wydrukuj")->isVisible());
    EXPECT_EQ(general->echoMode(), QLineEdit::Password);
    QTest::keyClicks(general, QStringLiteral("ab12"));
    EXPECT_EQ(general->text(), QStringLiteral("AB12"));
    QTest::keyClick(general, Qt::Key_Return);
    EXPECT_FALSE(general->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(button(w, "Wydrukuj")->isVisible());
    ASSERT_EQ(list->rowCount(), 2);
    // Row 1 is BOLO: the block shows as a suffix to the surname and as a background unlike that of
    // ADAM's row.
    EXPECT_EQ(list->item(1, 2)->text(), QStringLiteral("Zieba  -  blokada"));
    EXPECT_NE(list->item(1, 0)->background(), list->item(0, 0)->background());
    EXPECT_FALSE(button(w, "Edytuj")->isEnabled());
    EXPECT_FALSE(button(w, "Zapisz do bazy")->isEnabled());

    // An item view takes its mouse events on the viewport, and visualItemRect gives coordinates in
    // it, so the click is sent there and not to the table.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0, 0)).center());
    EXPECT_TRUE(button(w, "Edytuj")->isEnabled());
    EXPECT_EQ(box(w, "Identyfikator")->text(), QStringLiteral("ADAM"));
    EXPECT_TRUE(box(w, "Identyfikator")->isReadOnly());
    EXPECT_FALSE(box(w, "Etat")->isEnabled());  // the staff module's alone

    button(w, "Dopisz nowego")->click();
    EXPECT_EQ(w->focusWidget(), box(w, "Identyfikator"));
    QLineEdit* login = box(w, "Identyfikator");
    // Lets queued events run first, so that the text is read in the state a user would find before
    // typing.
    QCoreApplication::processEvents();  // as between two taps
    EXPECT_EQ(login->text(), QStringLiteral("    "));
    // Typing starts in a box of four blanks; the new user must still be found under "EWA" at the
    // end.
    QTest::keyClicks(login, QStringLiteral("ewa"));
    QTest::keyClicks(box(w, "Imi"), QStringLiteral("Ewa"));
    button(w, "Zapisz do bazy")->click();
    EXPECT_EQ(list->rowCount(), 3);
    button(w, "?")->click();
    EXPECT_EQ(screens.help, "HASLA");
    QTest::keyClick(w, Qt::Key_Escape);
  });
  view.exec();
  EXPECT_TRUE(model.closed());
  EXPECT_EQ(env.stored("EWA", "imie"), "Ewa");
}

TEST_F(view_fixture, WrongGeneralPasswordClosesTheRegister) {
  ui::get_users_view view(model);
  test::when_modal([](QWidget* w) {
    QTest::keyClicks(box(w, "Podaj hasło ogólne"), QStringLiteral("XXXX"));
    // Nothing else closes the window here: if a wrong password left it open, exec() would not
    // return.
    QTest::keyClick(box(w, "Podaj hasło ogólne"), Qt::Key_Return);
  });
  view.exec();
  EXPECT_TRUE(model.closed());
  EXPECT_EQ(model.state(), get_users::phase::prompt);
}

}  // namespace
}  // namespace hlv
