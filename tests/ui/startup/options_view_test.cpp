/*
 * Checks options_view over the opcje model: typed codes and the password reach the model, the two
 * service boxes switch each other off, and only "Zapisz" writes to the variables and files. The
 * tests act on the widgets and then read the model, the advisors and the disk. Apart from the
 * Escape case they use show() without exec(), so each click or key press has taken effect by the
 * next line.
 */
#include "ui/startup/options_view.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include "support/message_matcher.h"
#include "support/qt_app.h"
#include "support/test_env.h"
#include "ui/kit/qt_text.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

struct options_fixture : ::testing::Test {
  // The variables have to exist before a test builds its opcje model from env.rt, so they are
  // created here and not in the tests.
  options_fixture() {
    create_advisors(env.rt);
    create_connection(env.rt);
  }
  QPushButton* button(QWidget& w, const QString& caption) {
    for (auto* b : w.findChildren<QPushButton*>())
      if (b->text() == caption) return b;
    return nullptr;
  }
  test::test_env env;
};

TEST_F(options_fixture, CodesTakeFourDigitsAndThePasswordShowsStars) {
  opcje model(env.rt);
  ui::options_view view(model);
  view.show();
  QLineEdit* code = view.code_field(4, opcje::code::employee);
  // The field already shows a value; selecting it lets the first digit replace it, so the limit of
  // four counts only typed digits.
  code->selectAll();
  QTest::keyClicks(code, QStringLiteral("12345"));
  EXPECT_EQ(code->text(), QStringLiteral("1234"));
  EXPECT_EQ(model.code_text(4, opcje::code::employee), "1234");
  QTest::keyClicks(code, QStringLiteral("x"));
  EXPECT_EQ(code->text(), QStringLiteral("1234"));

  QTest::keyClicks(view.password_field(), QStringLiteral("tajne"));
  EXPECT_EQ(model.password(), "tajne");
  EXPECT_EQ(view.password_field()->displayText(), QStringLiteral("*****"));
  EXPECT_EQ(view.password_field()->accessibleName(), QStringLiteral("Hasło"));
  EXPECT_EQ(view.name_field(3, false)->text(), QStringLiteral("Pchła"));
}

TEST_F(options_fixture, ServiceBoxesExcludeEachOther) {
  opcje model(env.rt);
  ui::options_view view(model);
  view.show();
  view.ftp_box()->click();
  EXPECT_TRUE(view.ftp_box()->isChecked());
  // Clicked while the other box is still on: one click must both set this box and clear that one,
  // in the view and in the model.
  view.share_box()->click();
  EXPECT_TRUE(view.share_box()->isChecked());
  EXPECT_FALSE(view.ftp_box()->isChecked());
  EXPECT_TRUE(model.share_on());
  EXPECT_FALSE(model.ftp_on());
  view.share_box()->click();
  EXPECT_FALSE(view.share_box()->isChecked());
  EXPECT_FALSE(view.ftp_box()->isChecked());
}

TEST_F(options_fixture, EscapeLeavesEverythingAndZapiszSaves) {
  {
    opcje model(env.rt);
    ui::options_view view(model);
    view.show();
    QTest::keyClicks(view.name_field(1, false), QStringLiteral("X"));
    // The key press is set up first because exec() does not return until the dialog closes.
    test::when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    view.exec();
    EXPECT_TRUE(model.closed());
  }
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "DOR.MEM"));
  EXPECT_EQ(advisor(env.rt, 1).first_name, "Czerwony");

  opcje model(env.rt);
  ui::options_view view(model);
  view.show();
  // Slot 5 has no default name, so the typed letters alone make up the expected one.
  view.name_field(5, false)->setFocus();
  QTest::keyClicks(view.name_field(5, false), QStringLiteral("Zaneta"));
  QTest::keyClicks(view.code_field(5, opcje::code::employee), QStringLiteral("5"));
  QTest::keyClicks(view.code_field(5, opcje::code::advisor), QStringLiteral("15"));
  button(view, QStringLiteral("Zapisz"))->click();
  EXPECT_TRUE(model.closed());
  EXPECT_TRUE(std::filesystem::exists(env.tmp / "DOR.MEM"));
  EXPECT_TRUE(std::filesystem::exists(env.tmp / "CON_PAR.MEM"));
  EXPECT_EQ(advisor(env.rt, 5).first_name, "Zaneta");
  EXPECT_EQ(advisor(env.rt, 5).advisor, 15);
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_THAT(
      env.ui.messages().back(),
      test::is_message({.title = "Gotowe...", .icon = icon::information, .timeout_ms = 4000}));
}

}  // namespace
}  // namespace hlv
