/*
 * Drives the sign-in dialog with real key and mouse events, on a model already opened over two
 * seeded users. Each test builds the view, hands a lambda to when_modal and then calls exec().
 * That call blocks until the window closes, so the lambda has to be registered beforehand and its
 * steps have to end by closing the dialog. What the user sees is checked inside the lambda; the
 * model, has_user and the stored password are checked after exec() returns.
 */
#include "ui/dialogs/signin/get_user_view.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/signin/password.h"
#include "support/qt_app.h"
#include "support/signin_env.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

using test::box;
using test::button;

// ADAM has a password and takes the ordinary path; CEZA has an empty one and so has to choose it
// at sign-in. env stands before model because the model is built from env.rt.
struct view_fixture : ::testing::Test {
  view_fixture() {
    env.add({{"ADAM", "Adam", "Nowak", "tajne", "A"}, {"CEZA", "Cezary", "Pusty", "", "S"}});
    model.open();
  }
  test::signin_env env;
  get_user model{env.rt};
};

// Finds the user's name by elimination: the first label that is no box's buddy and does not repeat
// the window caption. Gives an empty string when there is none, so a comparison with a name then
// fails.
QString name_label(QWidget* w) {
  for (auto* l : w->findChildren<QLabel*>())
    if (l->buddy() == nullptr && l->text() != w->windowTitle()) return l->text();
  return {};
}

TEST_F(view_fixture, TypedLoginAndPasswordSignIn) {
  ui::get_user_view view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Logowanie użytkownika systemu WKS"));
  EXPECT_FALSE(view.windowFlags() & Qt::WindowCloseButtonHint);
  test::when_modal([](QWidget* w) {
    // Without a frame the window shows its caption itself.
    bool caption_shown = false;
    for (auto* l : w->findChildren<QLabel*>())
      caption_shown = caption_shown || (l->isVisible() && l->text() == w->windowTitle());
    EXPECT_TRUE(caption_shown);
    QLineEdit* login = box(w, "Login");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(name_label(w), QStringLiteral(".................."));
    EXPECT_EQ(login->echoMode(), QLineEdit::Password);
    // Six small letters go in and "ADAM" stays: the box turns them to capitals and takes no more
    // than four.
    QTest::keyClicks(login, QStringLiteral("adamek"));
    EXPECT_EQ(login->text(), QStringLiteral("ADAM"));
    QTest::keyClick(login, Qt::Key_Tab);
    EXPECT_EQ(name_label(w), QStringLiteral("Adam Nowak"));
    // The user was added with "tajne"; typing it in capitals must still sign in.
    QTest::keyClicks(box(w, "Hasło"), QStringLiteral("TAJNE"));
    EXPECT_FALSE(box(w, "Powtórz hasło")->isVisible());
    // Enter moves on past the hidden repeat box to the button, and on the button confirms.
    QTest::keyClick(box(w, "Hasło"), Qt::Key_Return);
    ASSERT_EQ(w->focusWidget(), button(w, "Zatwierdź..."));
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    // A window still open here would keep exec() from returning, so the failure is recorded
    // without leaving the lambda and the dialog is then cancelled.
    if (w->isVisible()) {
      ADD_FAILURE() << "Enter on the button did not confirm";
      button(w, "Rezygnacja")->click();
    }
  });
  view.exec();
  EXPECT_TRUE(model.signed_in());
  EXPECT_EQ(env.rt.vars().text("has_user"), "ADAM");
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST_F(view_fixture, EscapeCancels) {
  // An old value is planted so that the empty has_user at the end proves it was cleared, not just
  // never set.
  env.rt.vars().set("has_user", std::string("OLD"));
  ui::get_user_view view(model);
  test::when_modal([](QWidget* w) {
    QTest::keyClicks(box(w, "Login"), QStringLiteral("adam"));
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
  });
  EXPECT_EQ(view.exec(), QDialog::Rejected);
  EXPECT_TRUE(model.closed());
  EXPECT_EQ(env.rt.vars().text("has_user"), "");
}

TEST_F(view_fixture, FirstPasswordShowsTheRepeatBox) {
  ui::get_user_view view(model);
  test::when_modal([](QWidget* w) {
    QTest::keyClicks(box(w, "Login"), QStringLiteral("ceza"));
    QTest::keyClick(box(w, "Login"), Qt::Key_Return);  // Enter moves on, it does not confirm
    EXPECT_EQ(w->focusWidget(), box(w, "Hasło"));
    // With no stored password the first confirmation only reveals the repeat box and moves the
    // focus there; the second, with both texts equal, signs in and stores the password.
    QTest::keyClicks(box(w, "Hasło"), QStringLiteral("nowe"));
    button(w, "Zatwierdź...")->click();
    QLineEdit* repeat = box(w, "Powtórz hasło");
    ASSERT_TRUE(repeat->isVisible());
    EXPECT_EQ(w->focusWidget(), repeat);
    QTest::keyClicks(repeat, QStringLiteral("nowe"));
    button(w, "Zatwierdź...")->click();
    if (w->isVisible()) {  // not signed in: fail rather than wait for ever
      ADD_FAILURE() << "the dialog stayed open";
      button(w, "Rezygnacja")->click();
    }
  });
  view.exec();
  EXPECT_TRUE(model.signed_in());
  EXPECT_TRUE(decr_pas("nowe", env.stored("CEZA", "pasword")));
}

TEST_F(view_fixture, BackspaceInAnEmptyBoxMovesOn) {
  ui::get_user_view view(model);
  test::when_modal([](QWidget* w) {
    QTest::keyClick(box(w, "Login"), Qt::Key_Backspace);
    EXPECT_EQ(w->focusWidget(), box(w, "Hasło"));
    // The hidden repeat box is skipped, so the focus lands on the button.
    QTest::keyClick(box(w, "Hasło"), Qt::Key_Backspace);
    EXPECT_EQ(w->focusWidget(), button(w, "Zatwierdź..."));
    button(w, "Rezygnacja")->click();
  });
  view.exec();
  EXPECT_FALSE(model.signed_in());
}

}  // namespace
}  // namespace hlv
