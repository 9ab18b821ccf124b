// The window of the user register get_users: the general password prompt alone, then the
// list, the boxes, the legend of the rights and the buttons. Escape and the close box end it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <map>
#include <string>

#include "dialogs/users/get_users.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class get_users_view : public model_dialog<get_users> {
  Q_OBJECT
 public:
  explicit get_users_view(get_users& model, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void render_state() override;
  void render_rows();
  void follow_focus();
  void run(operation op);
  QWidget* build_register();

  QWidget* prompt_;
  QLineEdit* general_;
  QWidget* register_;
  QTableWidget* list_;
  QLabel* name_;
  QLabel* last_login_;
  QLabel* password_;
  std::map<std::string, QLineEdit*> boxes_;
  QPlainTextEdit* info_ = nullptr;
  QPushButton *add_, *edit_, *save_, *clear_, *block_, *help_, *print_, *end_;
  bool shown_register_ = false;
};

}  // namespace hlv::ui
