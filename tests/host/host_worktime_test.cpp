// The host's work-time and calendar buttons as an employee at the terminal meets them: the
// presence register through the real windows, and a date picked on the calendar month.
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/schedule/calendar.h"
#include "dialogs/signin/signed_user.h"
#include "dialogs/signin/signin_env.h"
#include "dialogs/worktime/presence.h"
#include "host/host_window.h"
#include "support/qt_app.h"
#include "ui/dialogs/schedule/kal_mies_view.h"

namespace hlv {
namespace {

QPushButton* button(QWidget* w, const char* caption) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(caption)) return b;
  return nullptr;
}
QLineEdit* box(QWidget* w, const char* name) {
  for (auto* e : w->findChildren<QLineEdit*>())
    if (e->accessibleName().startsWith(QString::fromUtf8(name))) return e;
  return nullptr;
}
void sign_in(QWidget* w, const char* login, const char* password) {
  QTest::keyClicks(box(w, "Login"), QString::fromLatin1(login));
  QTest::keyClick(box(w, "Login"), Qt::Key_Tab);
  QTest::keyClicks(box(w, "Hasło"), QString::fromLatin1(password));
  button(w, "Zatwierdź...")->click();
}
// The next modal window over `below`, once it is up.
void when_over(QWidget* below, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, below, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w != below) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start(10);
}

TEST(HostWorktime, AnEmployeeComesInOnTheRegisterAndTheListShowsHim) {
  test::signin_env env("WKS");
  env.add({{"ADAM", "Adam", "Nowak", "tajne", "A"}});
  create_signed_user(env.rt);
  ui::dialogs_navigator nav;
  host::host_window window(env.rt, nav);
  window.show();
  QStringList rows;
  QString refused;
  test::when_modal([&](QWidget* screen) {
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Rejestr czasu pracy"));
    when_over(screen, [](QWidget* w) { sign_in(w, "adam", "tajne"); });
    button(screen, "WEJŚCIE")->click();
    auto* list = screen->findChild<QTableWidget*>();
    for (int r = 0; r < list->rowCount(); ++r)
      rows << list->item(r, 0)->text() + " " + list->item(r, 1)->text();
    when_over(screen, [](QWidget* w) { sign_in(w, "adam", "tajne"); });
    button(screen, "WEJŚCIE")->click();
    refused = box(screen, "Informacja")->text();
    button(screen, "Zamknij rejestr")->click();
  });
  button(&window, "Rejestr czasu pracy")->click();
  EXPECT_EQ(rows, QStringList{QStringLiteral("Adam Nowak 09:30:00")});
  EXPECT_TRUE(refused.startsWith(QStringLiteral("Pomiędzy zapisami")));
  table* lob = env.rt.tables().find(lob_alias);
  ASSERT_NE(lob, nullptr);
  EXPECT_EQ(lob->reccount(), 1);
  EXPECT_EQ(env.rt.vars().text("has_user"), "ADAM");  // the employee stays signed in
}

TEST(HostWorktime, ADatePickedOnTheCalendarShowsInTheHost) {
  test::signin_env env("WKS");
  env.add({{"ADAM", "Adam", "Nowak", "tajne", "A"}});
  create_signed_user(env.rt);
  ui::dialogs_navigator nav;
  host::host_window window(env.rt, nav);
  window.show();
  test::when_modal([](QWidget* w) { sign_in(w, "adam", "tajne"); });
  window.sign_in_again();
  test::when_modal([](QWidget* w) {
    auto* month = qobject_cast<ui::kal_mies_view*>(w);
    ASSERT_NE(month, nullptr);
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
  EXPECT_TRUE(find_month(*day, 2026, 12, "F", 0));
}

}  // namespace
}  // namespace hlv
