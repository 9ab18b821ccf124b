// The host's own window: who is signed in, and a touch button for every family dialog.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "family/core/runtime.h"
#include "ui/dialogs/dialogs_navigator.h"
#include "ui/dialogs/printers/printers_navigator.h"
#include "ui/dialogs/printers/qt_print_port.h"

namespace hlv::host {

class host_window : public QWidget {
  Q_OBJECT
 public:
  host_window(runtime& rt, ui::dialogs_navigator& nav);
  // The run may outlive the window: its print dialog goes with the window.
  ~host_window() override;
  // Shows the signed-in user anew.
  void refresh();
  void sign_in_again();

 private:
  runtime& rt_;
  ui::dialogs_navigator& nav_;
  QLabel* user_;
  QComboBox* topic_;
  ui::printers_navigator printers_;
  ui::qt_print_port print_port_;
};

}  // namespace hlv::host
