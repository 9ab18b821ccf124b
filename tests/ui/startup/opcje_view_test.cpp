/*
 * Drives the options dialog through its own widgets and checks what reaches the opcje model, the
 * run's variables and the files DOR.MEM and CON_PAR.MEM. Typed text goes from a field into the
 * model, and only "Zapisz" carries it on to the variables and the disk; Escape drops it. Most
 * tests only show() the view and act on it directly, while the Escape test needs exec() and so
 * sets up its key press beforehand. Focus, screen size and assistive tools are covered as well.
 */
#include "ui/startup/opcje_view.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/message_matcher.h"
#include "support/qt_app.h"
#include "support/servers.h"
#include "support/test_env.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

// Creates the advisor and connection variables before a test builds its model, so each test begins
// from the defaults and an env of its own, with no saved file.
struct options_fixture : ::testing::Test {
  options_fixture() {
    create_advisors(env.rt);
    create_connection(env.rt);
  }
  // Finds a button by its exact caption and returns null when there is none. The callers click the
  // result unchecked, so a changed caption crashes the test instead of failing an expectation.
  QPushButton* button(QWidget& w, const QString& caption) {
    for (auto* b : w.findChildren<QPushButton*>())
      if (b->text() == caption) return b;
    return nullptr;
  }
  test::test_env env;
};

TEST_F(options_fixture, CodesTakeFourDigitsAndThePasswordShowsStars) {
  opcje model(env.rt);
  ui::opcje_view view(model);
  view.show();
  QLineEdit* code = view.code_field(4, opcje::code::employee);
  code->selectAll();
  QTest::keyClicks(code, QStringLiteral("12345"));
  // The fifth digit is refused, not shifted in: 12345 leaves 1234, and the model holds the same
  // four digits.
  EXPECT_EQ(code->text(), QStringLiteral("1234"));
  EXPECT_EQ(model.code_text(4, opcje::code::employee), "1234");
  QTest::keyClicks(code, QStringLiteral("x"));
  EXPECT_EQ(code->text(), QStringLiteral("1234"));

  QTest::keyClicks(view.password_field(), QStringLiteral("tajne"));
  EXPECT_EQ(model.password(), "tajne");
  // displayText() is what the screen shows, with one star for each of the five letters; text()
  // would return the password itself.
  EXPECT_EQ(view.password_field()->displayText(), QStringLiteral("*****"));
  EXPECT_EQ(view.password_field()->accessibleName(), QStringLiteral("Hasło"));
  // The second argument picks the name: false is the first name, true the last name.
  EXPECT_EQ(view.name_field(3, false)->text(), QStringLiteral("Pchła"));
}

TEST_F(options_fixture, ServiceBoxesExcludeEachOther) {
  opcje model(env.rt);
  ui::opcje_view view(model);
  view.show();
  view.ftp_box()->click();
  EXPECT_TRUE(view.ftp_box()->isChecked());
  view.share_box()->click();
  EXPECT_TRUE(view.share_box()->isChecked());
  EXPECT_FALSE(view.ftp_box()->isChecked());
  EXPECT_TRUE(model.share_on());
  EXPECT_FALSE(model.ftp_on());
  // A second click on the box that is on leaves both off, so the pair is not a radio group in
  // which one must stay chosen.
  view.share_box()->click();
  EXPECT_FALSE(view.share_box()->isChecked());
  EXPECT_FALSE(view.ftp_box()->isChecked());
}

TEST_F(options_fixture, EscapeLeavesEverythingAndZapiszSaves) {
  {
    // The inner block destroys this model and view before the second pair is built on the same
    // env, so the second pair starts from what Escape left.
    opcje model(env.rt);
    ui::opcje_view view(model);
    view.show();
    QTest::keyClicks(view.name_field(1, false), QStringLiteral("X"));
    test::when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    view.exec();
    EXPECT_TRUE(model.closed());
  }
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "DOR.MEM"));
  // The typed X stayed in the dialog: the run's variables keep the default name, just as no file
  // was written above.
  EXPECT_EQ(advisor(env.rt, 1).first_name, "Czerwony");

  opcje model(env.rt);
  ui::opcje_view view(model);
  view.show();
  view.name_field(5, false)->setFocus();
  QTest::keyClicks(view.name_field(5, false), QStringLiteral("Zaneta"));
  QTest::keyClicks(view.code_field(5, opcje::code::employee), QStringLiteral("5"));
  QTest::keyClicks(view.code_field(5, opcje::code::advisor), QStringLiteral("15"));
  // click() runs the button's handler before it returns. There is no exec() here, so the outcome
  // is read from model.closed() and the files, not from a dialog result.
  button(view, QStringLiteral("Zapisz"))->click();
  EXPECT_TRUE(model.closed());
  EXPECT_TRUE(std::filesystem::exists(env.tmp / "DOR.MEM"));
  EXPECT_TRUE(std::filesystem::exists(env.tmp / "CON_PAR.MEM"));
  EXPECT_EQ(advisor(env.rt, 5).first_name, "Zaneta");
  EXPECT_EQ(advisor(env.rt, 5).advisor.number(), 15);
  // An ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_THAT(
      env.ui.messages().back(),
      test::is_message({.title = "Gotowe...", .icon = icon::information, .timeout_ms = 4000}));
}

TEST_F(options_fixture, CodeFieldsAreTypedOverByTapOrFocus) {
  opcje model(env.rt);
  ui::opcje_view view(model);
  view.show();
  view.activateWindow();
  // Focus widgets and focus events depend on the window being active, so the steps below mean
  // nothing until it is.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  // A tap on a field showing 0: 77 is the code, not 770.
  QLineEdit* code = view.code_field(6, opcje::code::advisor);
  // The point lies near the left edge, where a plain click would put the cursor before the 0 and
  // the typed digits would make 770.
  QTest::mouseClick(code, Qt::LeftButton, {}, QPoint(4, code->height() / 2));
  QCoreApplication::processEvents();
  QTest::keyClicks(code, QStringLiteral("77"));
  EXPECT_EQ(code->text(), QStringLiteral("77"));
  EXPECT_EQ(model.code_text(6, opcje::code::advisor), "77");
  // Entered by the focus, from the field before it.
  QLineEdit* next = view.code_field(7, opcje::code::employee);
  // The reason is given because a line edit can treat focus by Tab differently from focus set by
  // the program; QLineEdit itself selects its text on Tab.
  next->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  QTest::keyClicks(next, QStringLiteral("12"));
  EXPECT_EQ(model.code_text(7, opcje::code::employee), "12");
}

TEST_F(options_fixture, EnterMovesToTheNextField) {
  opcje model(env.rt);
  ui::opcje_view view(model);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  view.name_field(2, false)->setFocus();
  QTest::keyClick(view.name_field(2, false), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), view.name_field(2, true));
  // Return and the keypad's Enter are separate key codes in Qt, so each is tried on one step of
  // the way from first name to last name to employee code.
  QTest::keyClick(view.name_field(2, true), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(QApplication::focusWidget(), view.code_field(2, opcje::code::employee));
  // In a QDialog, Enter normally presses the default button; here it must only move the focus.
  EXPECT_FALSE(model.closed());
}

TEST_F(options_fixture, TextSetByAnAssistiveToolIsSaved) {
  opcje model(env.rt);
  ui::opcje_view view(model);
  view.show();
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(view.name_field(2, true));
  ASSERT_NE(field, nullptr);
  // Text set this way arrives without key presses. A view that listened only for edits made by
  // typing would show "Nowak" but save the old name.
  field->setText(QAccessible::Value, QStringLiteral("Nowak"));
  EXPECT_EQ(view.name_field(2, true)->text(), QStringLiteral("Nowak"));
  QAccessible::queryAccessibleInterface(view.code_field(8, opcje::code::advisor))
      ->setText(QAccessible::Value, QStringLiteral("31"));
  button(view, QStringLiteral("Zapisz"))->click();
  ASSERT_TRUE(model.closed());
  // The variables are created and loaded again as at a start, so the checks below cover the way
  // through DOR.MEM too.
  create_advisors(env.rt);
  load_advisors(env.rt);
  EXPECT_EQ(advisor(env.rt, 2).last_name, "Nowak");
  EXPECT_EQ(advisor(env.rt, 8).advisor.number(), 31);
}

TEST_F(options_fixture, FitsA1024By768ScreenAndWrapsTheStatusFromItsStart) {
  opcje model(env.rt);
  ui::opcje_view view(model);
  view.show();
  test::lay_out_at(view, QSize(1024, 768));
  // A layout whose minimum is larger than the screen would push the window past the size asked
  // for.
  EXPECT_EQ(view.size(), QSize(1024, 768));
  EXPECT_EQ(test::controls_outside(view), QStringList());
  for (auto* b : view.findChildren<QPushButton*>())
    EXPECT_GE(b->height(), ui::touch_height) << b->text().toStdString();

  // Nothing listens on the port: the status says so, from its first word, on more lines.
  model.set_server("127.0.0.1:" + std::to_string(test::free_loopback_port()));
  // Set before the click, because the status is read as soon as click() returns and the attempt
  // must be over by then.
  env.rt.vars().set("net_connect_timeout", 2.0);
  button(view, QStringLiteral("Test połączenia"))->click();
  QLabel* status = view.status_field();
  EXPECT_EQ(status->text(), QStringLiteral("Nie można nawiązać połączenia z serwerem..."));
  EXPECT_TRUE(status->wordWrap());
  const int one_line = status->fontMetrics().lineSpacing();
  // At half the text's width the label must need more than one line. With a line spacing of 20 the
  // bound is 30: one line of 20 fails, two lines of 40 pass, and the half line between leaves room
  // for small margins.
  EXPECT_GT(status->heightForWidth(status->fontMetrics().horizontalAdvance(status->text()) / 2),
            one_line * 3 / 2);
}

}  // namespace
}  // namespace hlv
