// The window of the inspection checklist "Karta aktywnego przyjęcia".
#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <array>

#include "intake/list_k_o.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class list_k_o_view : public model_dialog<list_k_o> {
  Q_OBJECT
 public:
  explicit list_k_o_view(list_k_o& model, QWidget* parent = nullptr);
  // The button of item 1..14, column and sign, for tests.
  QPushButton* button(int item, checklist_column column, checklist_sign sign) const;
  QScrollArea* rows_area() const { return scroll_; }

 private:
  void render_state() override;
  std::array<std::array<QPushButton*, 4>, 14> buttons_{};
  QScrollArea* scroll_ = nullptr;
};

}  // namespace hlv::ui
