/*
 * Lays out four touch buttons and runs a dialog from each one's click handler. One starts the
 * presence register; the other three go through a helper that opens the schedule tables and shows
 * one month. The handlers hold the runtime and the sign-in navigator by reference, so both must
 * outlive the parent widget, while `after` is copied into each.
 */
#include "host/worktime_buttons.h"

#include <QGridLayout>

#include "dialogs/schedule/calendar.h"
#include "dialogs/schedule/kal_mies.h"
#include "dialogs/worktime/rjc_obj.h"
#include "family/core/helpers.h"
#include "ui/dialogs/schedule/schedule_navigator.h"
#include "ui/dialogs/worktime/worktime_navigator.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::host {

namespace {

void show_month(runtime& rt, const std::string& type, staff_code owner, const std::string& zwrot) {
  ui::schedule_navigator schedule;
  if (!open_schedule_tables(rt)) {
    // This file is UTF-8; what crosses the port is Windows-1250.
    tell_failure(rt.ui(), ui::cp(QStringLiteral("Kalendarz modułu nie daje się otworzyć.")));
    return;
  }
  // The month and its navigator live on this call's stack, so neither may be used once it returns.
  kal_mies month(rt, schedule, type, owner, rt.clock().today(), zwrot);
  month.open();
  schedule.open_kal_mies(month);
}

}  // namespace

QLayout* worktime_buttons(QWidget* parent, runtime& rt, ui::dialogs_navigator& signin,
                          std::function<void()> after) {
  auto* presence = new QPushButton(QStringLiteral("Rejestr czasu pracy"), parent);
  auto* company = new QPushButton(QStringLiteral("Kalendarz firmy"), parent);
  auto* own = new QPushButton(QStringLiteral("Mój kalendarz"), parent);
  auto* pick = new QPushButton(QStringLiteral("Wybierz datę"), parent);
  auto* row = new QGridLayout;
  row->setSpacing(12);
  int at = 0;
  for (QPushButton* b : {presence, company, own, pick}) {
    ui::make_touch_button(b);
    // Two columns, filled row by row: the third button has at = 2 and goes to row 1, column 0.
    row->addWidget(b, at / 2, at % 2);
    ++at;
  }
  QObject::connect(presence, &QPushButton::clicked, parent, [&rt, &signin, after] {
    ui::worktime_navigator screens;
    rejestr_czasu(rt, signin, screens);
    after();
  });
  QObject::connect(company, &QPushButton::clicked, parent, [&rt, after] {
    show_month(rt, "F", 0, {});
    after();
  });
  QObject::connect(own, &QPushButton::clicked, parent, [&rt, after] {
    std::optional<staff_code> staff = own_schedule_owner(rt);
    // With no employee number there is no owner for a "P" month, so no dialog opens and `after` is
    // skipped.
    if (!staff) {
      tell_failure(rt.ui(),
                   ui::cp(QStringLiteral("Zalogowany użytkownik nie ma numeru pracownika.")));
      return;
    }
    show_month(rt, "P", *staff, {});
    after();
  });
  QObject::connect(pick, &QPushButton::clicked, parent, [&rt, after] {
    // Differs from the company button in "D" alone, passed on as zwrot.
    show_month(rt, "F", 0, "D");
    after();
  });
  return row;
}

}  // namespace hlv::host
