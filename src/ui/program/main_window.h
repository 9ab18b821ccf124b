// The program's main window behind every screen: the family caption, a status bar with a
// clock, and no close box.
#pragma once

#include <QLabel>
#include <QMainWindow>

#include "family/core/ui_port.h"

namespace hlv::ui {

class main_window : public QMainWindow {
  Q_OBJECT
 public:
  main_window();
  void apply(const main_window_setup& w);
  // Lets the window close when the program ends.
  void allow_close() { closing_ = true; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel* clock_;
  bool closing_ = false;
};

}  // namespace hlv::ui
