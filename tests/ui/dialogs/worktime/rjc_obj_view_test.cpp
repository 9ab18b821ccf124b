// The work-time screen's window: what it shows as laid out, the presses through the real
// sign-in window, its Qt timers following the model's, and the register browser.
#include "ui/dialogs/worktime/rjc_obj_view.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "support/modal_windows.h"
#include "support/qt_app.h"
#include "support/worktime_env.h"
#include "ui/dialogs/dialogs_navigator.h"
#include "ui/dialogs/worktime/admin_opc_view.h"
#include "ui/dialogs/worktime/worktime_navigator.h"

namespace hlv {
namespace {

using test::box;
using test::button;

// Call this before the click that opens the sign-in window: the click does not return until that
// window is dealt with. The lambda keeps the bare pointers, so the strings must outlive it; the
// literals passed here do.
void sign_in_as(const char* login, const char* password) {
  test::when_modal([login, password](QWidget* w) { test::sign_in_through(w, login, password); });
}

// The clock is set to 07:58:00, and the times expected below follow from it. The model takes
// env.rt and both navigators, so they are declared before it.
struct view_fixture : ::testing::Test {
  view_fixture() { env.at(7, 58, 0); }
  test::worktime_env env;
  ui::dialogs_navigator signin;
  ui::worktime_navigator screens;
  rjc_obj model{env.rt, signin, screens};
};

TEST_F(view_fixture, ShowsTheClockTheDayAndTheListAsLaidOut) {
  ui::rjc_obj_view view(model);
  view.show();
  view.start();
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Rejestr czasu pracy"));
  EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
  auto* list = view.findChild<QTableWidget*>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Wejście"));
  EXPECT_EQ(list->horizontalHeaderItem(2)->text(), QStringLiteral("Wyjście"));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(list->columnWidth(c), (c == 0 ? 350 : 100));
  EXPECT_EQ(list->font().pointSize(), 16);
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(255, 255, 230));
  // The widths hold a whole time at that size.
  QFontMetrics fm(list->font());
  // The 8 pixels are spare room beside the text within the 100 pixel column.
  EXPECT_LE(fm.horizontalAdvance(QStringLiteral("23:59:59")) + 8, 100);
  bool clock = false, day = false;
  // The labels are searched by text, so the test does not depend on their order or names.
  for (auto* l : view.findChildren<QLabel*>()) {
    clock |= l->text() == QStringLiteral("07:58:00");
    day |= l->text() == QStringLiteral("Lista obecności w dniu: 2026.12.22");
  }
  EXPECT_TRUE(clock && day);
  EXPECT_TRUE(box(&view, "Informacja")->isReadOnly());
  // At a small and a large screen size no control may fall outside the window.
  for (QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
    test::lay_out_at(view, size);
    EXPECT_TRUE(test::controls_outside(view).isEmpty()) << size.width();
  }
}

TEST_F(view_fixture, QtTimersRunWhileTheModelHasThemRunning) {
  ui::rjc_obj_view view(model);
  view.show();
  view.start();
  // The intervals are the model's (its own test works them out); the view runs them as they are.
  for (rjc_timer t : {rjc_timer::clock, rjc_timer::refresh, rjc_timer::idle, rjc_timer::info}) {
    SCOPED_TRACE(static_cast<int>(t));
    EXPECT_TRUE(view.timer(t)->isActive());
    EXPECT_EQ(view.timer(t)->interval(), model.timer(t).interval_ms);
  }
  // Stopping the model's timers does not by itself show in the view; the tick called by hand gives
  // it the occasion to follow. Clock and idle must then stand still while info runs on.
  model.ref_tim("STOP");
  view.tick(rjc_timer::info);
  EXPECT_FALSE(view.timer(rjc_timer::clock)->isActive());
  EXPECT_FALSE(view.timer(rjc_timer::idle)->isActive());
  EXPECT_TRUE(view.timer(rjc_timer::info)->isActive());
  model.ref_tim("ON");
  // Three seconds on from 07:58:00, one clock tick must both set the idle timer going again and
  // redraw the label as 07:58:03.
  env.clk.advance_seconds(3);
  view.tick(rjc_timer::clock);
  EXPECT_TRUE(view.timer(rjc_timer::idle)->isActive());
  bool clock = false;
  for (auto* l : view.findChildren<QLabel*>()) clock |= l->text() == QStringLiteral("07:58:03");
  EXPECT_TRUE(clock);
  view.tick(rjc_timer::idle);  // a hundred seconds without a press
  EXPECT_FALSE(view.isVisible());
  EXPECT_TRUE(model.closed());
}

TEST_F(view_fixture, WejscieSignsInRegistersAndShowsTheRow) {
  ui::rjc_obj_view view(model);
  view.show();
  view.start();
  // Armed anew before each press, since each registration asks for its own sign-in.
  sign_in_as("adam", "a1");
  button(&view, "WEJŚCIE")->click();
  auto* list = view.findChild<QTableWidget*>();
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("Adam Nowak"));
  EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("07:58:00"));
  EXPECT_EQ(view.focusWidget(), button(&view, "Zamknij rejestr"));
  // The test clock has not moved since the entry, so the exit comes zero seconds later and is
  // refused with the one-minute message.
  sign_in_as("adam", "a1");
  button(&view, "WYJŚCIE")->click();
  EXPECT_EQ(box(&view, "Informacja")->text(),
            QStringLiteral("Pomiędzy zapisami tego samego użytkownika musi upłynąć co najmniej "
                           "jedna minuta"));
  EXPECT_TRUE(button(&view, "WEJŚCIE")->isEnabled());
  button(&view, "Zamknij rejestr")->click();
  EXPECT_FALSE(view.isVisible());
}

TEST_F(view_fixture, ARightClickOnZamknijRejestrOpensTheBrowser) {
  table* lob = open_lob(env.rt);
  // Fourteen records a minute apart, 08:00 to 08:13 on the day before the fixture's, with entries
  // and exits in turn.
  for (int i = 0; i < 14; ++i)
    ASSERT_TRUE(lob->append({{"user", std::string("EWA ")},
                             {"time_rej", datetime{date{2026, 12, 21}, 8, i, 0}},
                             {"dir", std::string(i % 2 ? "O" : "I")}}));
  ui::rjc_obj_view view(model);
  view.show();
  view.start();
  // Starting from -1 makes the checks below fail if the browser never opens, since its lambda
  // would not have run.
  int current = -1, rows = -1;
  QString first;
  // The administrator signs in first; the browser follows over the screen.
  test::when_modal([&](QWidget* signin_window) {
    // Registered from inside the sign-in lambda, before the sign-in is completed, because the
    // browser opens as soon as that window is gone. The view is passed so that the browser is
    // looked for over it.
    test::when_modal_over(&view, [&](QWidget* w) {
      auto* grid = w->findChild<QTableView*>();
      rows = grid->model()->rowCount();
      current = grid->currentIndex().row();
      first = grid->model()->index(0, 1).data().toString();
      EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
      QTest::keyClick(w, Qt::Key_Escape);
    });
    test::sign_in_through(signin_window, "szef", "s1");
  });
  QPushButton* close = button(&view, "Zamknij rejestr");
  // The signal is emitted directly in place of a simulated right click. Both windows are handled
  // before it returns, so the lambdas may hold references to the locals above.
  emit close->customContextMenuRequested(QPoint(5, 5));
  EXPECT_EQ(rows, 14);
  EXPECT_EQ(current, 3);  // record 4, ten before the last
  // Column 1 of the first row holds the time of the earliest record added.
  EXPECT_EQ(first, QStringLiteral("2026.12.21 08:00:00"));
  EXPECT_TRUE(view.isVisible());
}

}  // namespace
}  // namespace hlv
