/*
 * Exercises three small windows: a confirmation that wants a typed phrase, a short notice that
 * closes by itself, and a table of rows supplied by the caller. Each test sets up a plain model
 * and then builds the view on it. The modal ones register their steps before exec(), which returns
 * once the window has closed, and then read the outcome from its result, the model or a runtime
 * variable.
 */
#include "ui/dialogs/signin/small_forms_view.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "support/qt_app.h"
#include "support/test_env.h"

namespace hlv {
namespace {

using test::button;

TEST(TakNieView, WrongPhraseKeepsItOpenTheRightOneConfirms) {
  test::test_env env;
  tak_nie model(env.rt, "Kasowanie danych", "KASUJ");
  ui::tak_nie_view view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Kasowanie danych"));
  EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
  test::when_modal([](QWidget* w) {
    auto* typed = w->findChild<QLineEdit*>();
    EXPECT_EQ(typed->echoMode(), QLineEdit::Password);
    QTest::keyClicks(typed, QStringLiteral("kas"));
    button(w, "Gotowe")->click();
    EXPECT_TRUE(w->isVisible());
    // The box keeps its text after the refusal, so this makes "kasuj teraz". It passes for KASUJ:
    // neither the letter case nor what follows the phrase counts.
    QTest::keyClicks(typed, QStringLiteral("uj teraz"));
    button(w, "Gotowe")->click();
  });
  EXPECT_EQ(view.exec(), QDialog::Accepted);
  EXPECT_TRUE(env.rt.vars().logical("glob_tak"));
}

TEST(TakNieView, RezygnacjaLeavesTheAnswerFalse) {
  test::test_env env;
  tak_nie model(env.rt, "Kasowanie", "KASUJ");
  ui::tak_nie_view view(model);
  test::when_modal([](QWidget* w) {
    // The right phrase is typed on purpose, to show that the answer depends on the button and not
    // on the text alone.
    QTest::keyClicks(w->findChild<QLineEdit*>(), QStringLiteral("KASUJ"));
    button(w, "Rezygnacja")->click();
  });
  EXPECT_EQ(view.exec(), QDialog::Rejected);
  EXPECT_FALSE(env.rt.vars().logical("glob_tak"));
}

TEST(ShortInfoView, ClosesByItselfAfterSixSecondsOrOnEnter) {
  short_info model;
  model.set_caption("Uwaga");
  model.set_text("Zapisano");
  {
    ui::short_info_view view(model);
    EXPECT_EQ(view.findChild<QLineEdit*>()->text(), QStringLiteral("Zapisano"));
    EXPECT_TRUE(view.findChild<QLineEdit*>()->isReadOnly());
    QElapsedTimer clock;
    clock.start();
    view.exec();
    // The lower limit leaves 100 ms for a timer that fires slightly early, the upper one three
    // seconds for a slow machine.
    EXPECT_GE(clock.elapsed(), 5900);
    EXPECT_LT(clock.elapsed(), 9000);
  }
  short_info again;
  ui::short_info_view view(again);
  // A model given no caption shows three dots.
  EXPECT_EQ(view.windowTitle(), QStringLiteral("..."));
  test::when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
  QElapsedTimer clock;
  clock.start();
  view.exec();
  // Well under six seconds, so it was Enter that closed the window and not its timer.
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_TRUE(again.closed());
}

TEST(HistZamView, ShowsTheRowsTheCallerGave) {
  hist_zam model;
  // Columns and rows are set before the view is built, which then shows them as they stand.
  model.set_columns({{"Data", 10}, {"Zlecenie", 8}});
  model.add_row({"2026.12.01", "4711"});
  model.add_row({"2026.12.02", "4712"});
  ui::hist_zam_view view(model);
  auto* grid = view.findChild<QTableWidget*>();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Zlecenie"));
  EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("4712"));
}

}  // namespace
}  // namespace hlv
