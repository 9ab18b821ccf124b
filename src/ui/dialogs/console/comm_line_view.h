// The console's windows: com_line "Wiersz poleceń" with its drop-down history, and the small
// class comm_line with a one-line box. Both show the log below the command box and run a
// line on "Wykonaj" (or Enter).
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "dialogs/console/comm_line.h"
#include "ui/dialogs/signin/small_forms_view.h"

namespace hlv::ui {

class com_line_view : public model_dialog<com_line> {
  Q_OBJECT
 public:
  explicit com_line_view(com_line& model, QWidget* parent = nullptr);
  QComboBox* command_box() const { return command_; }
  QPlainTextEdit* log_box() const { return log_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void render_state() override;
  void run();
  QComboBox* command_;
  QPlainTextEdit* log_;
};

class comm_line_view : public maly_form_view<comm_lib::comm_line> {
  Q_OBJECT
 public:
  explicit comm_line_view(comm_lib::comm_line& model, QWidget* parent = nullptr);
  // Asks for the access phrase once the form is up; not given, the form goes at once.
  void start();
  QLineEdit* command_box() const { return command_; }
  QPlainTextEdit* log_box() const { return log_; }

 private:
  void render_state() override;
  void run();
  QLineEdit* command_;
  QPlainTextEdit* log_;
};

}  // namespace hlv::ui
