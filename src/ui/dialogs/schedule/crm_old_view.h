// The window of the contact closing form crm_old: the customer and the task (read-only), the
// closing description, the way and the satisfaction; "Zapisz" and "Rezygnacja".
#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/schedule/crm_old.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class crm_old_view : public model_dialog<crm_old> {
  Q_OBJECT
 public:
  explicit crm_old_view(crm_old& model, QWidget* parent = nullptr);

 private:
  void render_state() override {}

  QPlainTextEdit *customer_, *task_, *closing_;
  QComboBox *method_, *level_;
};

}  // namespace hlv::ui
