// The host's work-time and calendar buttons as an employee at the terminal meets them: the
// presence register through the real windows, and a date picked on the calendar month.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/schedule/calendar.h"
#include "dialogs/signin/signed_user.h"
#include "dialogs/worktime/presence.h"
#include "host/host_window.h"
#include "support/message_matcher.h"
#include "support/modal_windows.h"
#include "support/qt_app.h"
#include "support/signin_env.h"
#include "ui/dialogs/schedule/kal_mies_view.h"

namespace hlv {
namespace {

using test::box;
using test::button;
using test::sign_in_through;
using test::when_modal_over;

// Each test gets its own environment with ADAM as the one user and a host window already shown.
struct host_fixture : ::testing::Test {
  host_fixture() {
    env.add({{"ADAM", "Adam", "Nowak", "tajne", "A"}});
    create_signed_user(env.rt);
    window.show();
  }
  // The order of these members matters: window is built from env.rt and nav, so both must be
  // declared before it, and they are destroyed after it.
  test::signin_env env{"WKS"};
  ui::dialogs_navigator nav;
  host::host_window window{env.rt, nav};
};

TEST_F(host_fixture, AnEmployeeComesInOnTheRegisterAndTheListShowsHim) {
  QStringList rows;
  QString refused;
  test::when_modal([&](QWidget* screen) {
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Rejestr czasu pracy"));
    // The sign-in opens over the register while the tap on "WEJŚCIE" is still running, so its
    // handler is set before the tap. When click() returns, the list can be read.
    when_modal_over(screen, [](QWidget* w) { sign_in_through(w, "adam", "tajne"); });
    button(screen, "WEJŚCIE")->click();
    auto* list = screen->findChild<QTableWidget*>();
    for (int r = 0; r < list->rowCount(); ++r)
      rows << list->item(r, 0)->text() + " " + list->item(r, 1)->text();
    // The second attempt asks for the sign-in again and needs a handler of its own.
    when_modal_over(screen, [](QWidget* w) { sign_in_through(w, "adam", "tajne"); });
    button(screen, "WEJŚCIE")->click();
    // The refusal is shown in a box of the register itself, so no further window has to be closed.
    refused = box(screen, "Informacja")->text();
    button(screen, "Zamknij rejestr")->click();
  });
  button(&window, "Rejestr czasu pracy")->click();
  EXPECT_EQ(rows, QStringList{QStringLiteral("Adam Nowak 09:30:00")});
  EXPECT_TRUE(refused.startsWith(QStringLiteral("Pomiędzy zapisami")));
  table* lob = env.rt.tables().find(lob_alias);
  ASSERT_NE(lob, nullptr);
  // Two entries were tried and one record is there: the refused one wrote nothing.
  EXPECT_EQ(lob->reccount(), 1);
  EXPECT_EQ(env.rt.vars().text("has_user"), "ADAM");  // the employee stays signed in
}

TEST_F(host_fixture, ADatePickedOnTheCalendarShowsInTheHost) {
  test::when_modal([](QWidget* w) { sign_in_through(w, "adam", "tajne"); });
  window.sign_in_again();
  test::when_modal([](QWidget* w) {
    auto* month = qobject_cast<ui::kal_mies_view*>(w);
    ASSERT_NE(month, nullptr);
    // The tap on the day both picks it and closes the calendar, as nothing else here does. The
    // month is the one it opens at, December 2026, hence 2026.12.24 below.
    QTest::mouseClick(month->cell_of(24), Qt::LeftButton);
  });
  button(&window, "Wybierz datę")->click();
  bool shown = false;
  for (auto* l : window.findChildren<QLabel*>())
    shown |= l->text().contains(QStringLiteral("Wybrana data: 2026.12.24"));
  EXPECT_TRUE(shown);
  // Showing the month made the company's month in the module's calendar.
  table* day = env.rt.tables().find(day_alias);
  ASSERT_NE(day, nullptr);
  // Looked up in the host's own runtime, where the calendar left its table open.
  EXPECT_TRUE(find_month(*day, 2026, 12, "F", 0));
}

TEST_F(host_fixture, AnEmployeeWithoutAStaffNumberIsToldSoInPolish) {
  test::when_modal([](QWidget* w) { sign_in_through(w, "adam", "tajne"); });
  window.sign_in_again();
  // No handler is set for this tap: the refusal is expected through the message port, without a
  // window.
  button(&window, "Mój kalendarz")->click();
  // What crosses the port is Windows-1250: "ż" is the byte BF.
  ASSERT_FALSE(env.ui.messages().empty());
  // The escape \xbf ends at "y", which is not a hex digit, so the rest of the word stays as typed.
  EXPECT_THAT(env.ui.messages().back(),
              test::is_message({.text = "Zalogowany u\xbfytkownik nie ma numeru pracownika."}));
}

}  // namespace
}  // namespace hlv
