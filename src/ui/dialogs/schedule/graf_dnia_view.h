// The window of the day schedule form graf_dnia: the day, the day kind, the hours, the count
// of days and the weekdays; no window buttons, Escape closes it without saving.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <array>

#include "dialogs/schedule/graf_dnia.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class graf_dnia_view : public model_dialog<graf_dnia> {
  Q_OBJECT
 public:
  explicit graf_dnia_view(graf_dnia& model, QWidget* parent = nullptr);

 private:
  void render_state() override;
  void take_state();

  QLabel* day_;
  std::array<QRadioButton*, 3> kinds_{};
  QLineEdit *from_, *to_;
  QSpinBox* count_;
  std::array<QCheckBox*, 7> weekdays_{};
  QPushButton* save_;
};

}  // namespace hlv::ui
