// The window of the sign-in dialog get_user: no close box, Escape cancels.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/signin/get_user.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class get_user_view : public model_dialog<get_user> {
  Q_OBJECT
 public:
  explicit get_user_view(get_user& model, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void render_state() override;
  // Puts the focus where the model says it is.
  void follow_focus();
  void take_boxes();
  QWidget* widget_of(get_user::control c) const;

  QLineEdit* login_;
  QLineEdit* password_;
  QLabel* repeat_label_;
  QLineEdit* repeat_;
  QLabel* name_;
  QPushButton* confirm_;
  QPushButton* cancel_;
};

}  // namespace hlv::ui
