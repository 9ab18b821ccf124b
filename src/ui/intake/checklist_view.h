// The window of the inspection checklist "Karta aktywnego przyjęcia".
#pragma once

#include <QDialog>
#include <QPushButton>
#include <array>

#include "intake/checklist.h"

namespace hlv::ui {

class checklist_view : public QDialog {
  Q_OBJECT
 public:
  explicit checklist_view(list_k_o& model, QWidget* parent = nullptr);
  // The button of item 1..14, column and sign, for tests.
  QPushButton* button(int item, checklist_column column, checklist_sign sign) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void render();
  list_k_o& model_;
  std::array<std::array<QPushButton*, 4>, 14> buttons_{};
};

}  // namespace hlv::ui
