/*
 * Runs the dialog over a get_sys_dir model that proposes the folder "dane" inside a temporary
 * folder, and takes it through confirming, Escape, the close box and a typed path. Each test hands
 * its key press or click to test::when_modal first and then calls exec(), which blocks until the
 * dialog closes. What the dialog did is read afterwards from the run's variables, the model and
 * the disk.
 */
#include "ui/startup/get_sys_dir_view.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "family/files/mem_file.h"
#include "support/qt_app.h"
#include "support/test_env.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

struct dialog_fixture : ::testing::Test {
  dialog_fixture() { env.rt.vars().set("glob_sys", std::string("KPT")); }
  test::test_env env;
  // Must stay below env: members are built in the order they are declared, and this one is built
  // from env.rt and env.tmp.
  get_sys_dir model{env.rt, env.tmp.path().string()};
};

TEST_F(dialog_fixture, EnterConfirmsTheProposal) {
  ui::get_sys_dir_view view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Parametry początkowe"));
  auto* field = view.findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), ui::qs((env.tmp / "dane").string()));
  EXPECT_EQ(field->accessibleName(),
            QStringLiteral("Określ położenie foldera roboczego programu HLV_KPT"));
  QStringList names;
  for (auto* b : view.findChildren<QPushButton*>()) names << b->accessibleName();
  EXPECT_TRUE(names.contains(QStringLiteral("Przeglądaj...")));
  EXPECT_TRUE(names.contains(QStringLiteral("Gotowe")));
  EXPECT_TRUE(names.contains(QStringLiteral("Rezygnacja")));

  // Set up before exec(), since nothing after that call runs while the dialog is open. The key
  // goes to the widget that holds the focus, as it would for a user who touches nothing else
  // first.
  test::when_modal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); });
  EXPECT_EQ(view.exec(), QDialog::Accepted);
  EXPECT_EQ(env.rt.vars().text("sys_dir"), (env.tmp / "dane").string());
  EXPECT_TRUE(std::filesystem::exists(env.tmp / "HLV_KPT.MEM"));
}

TEST_F(dialog_fixture, EscapeWritesNothing) {
  ui::get_sys_dir_view view(model);
  test::when_modal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); });
  EXPECT_EQ(view.exec(), QDialog::Rejected);
  EXPECT_TRUE(model.closed());
  EXPECT_FALSE(env.rt.vars().has("sys_dir"));
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "HLV_KPT.MEM"));
}

TEST_F(dialog_fixture, CloseBoxWritesNothing) {
  ui::get_sys_dir_view view(model);
  test::when_modal([](QWidget* w) { w->close(); });
  EXPECT_EQ(view.exec(), QDialog::Rejected);
  EXPECT_TRUE(model.closed());
  EXPECT_FALSE(env.rt.vars().has("sys_dir"));
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "HLV_KPT.MEM"));
}

TEST_F(dialog_fixture, TypedFolderIsTakenAsTyped) {
  ui::get_sys_dir_view view(model);
  test::when_modal([](QWidget* w) {
    auto* field = w->findChild<QLineEdit*>();
    // The field opens with the proposal in it, so it is selected for the typed path to replace it
    // instead of being joined to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("/srv/warsztat"));
    for (auto* b : w->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Gotowe")) b->click();
  });
  view.exec();
  EXPECT_EQ(env.rt.vars().text("sys_dir"), "/srv/warsztat");
}

}  // namespace
}  // namespace hlv
