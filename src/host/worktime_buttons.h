// The host's buttons of the work-time and schedule dialogs: the presence register screen, the
// company's and the signed-in employee's calendar month, and a date picked on the calendar.
#pragma once

#include <QLayout>
#include <QPushButton>
#include <functional>

#include "family/core/runtime.h"
#include "ui/dialogs/dialogs_navigator.h"

namespace hlv::host {

// Lays the buttons out two by two; `after` runs when a dialog of theirs has closed, so that
// the host shows the signed-in user and the picked date anew.
QLayout* worktime_buttons(QWidget* parent, runtime& rt, ui::dialogs_navigator& signin,
                          std::function<void()> after);

}  // namespace hlv::host
