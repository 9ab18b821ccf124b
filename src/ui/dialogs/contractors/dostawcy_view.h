// The supplier register " Kartoteka dostawców": the list grid1 above, the current supplier's
// details below it (read-only), the removal button. Always on top, centred on the screen,
// modal; Escape or the close box closes it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <array>

#include "dialogs/contractors/dostawcy.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class supplier_register_view : public model_dialog<supplier_register> {
  Q_OBJECT
 public:
  explicit supplier_register_view(supplier_register& model, QWidget* parent = nullptr);

  QTableWidget* grid1() const { return grid_; }
  // The detail fields in the order of supplier_details, the code (a label) and the
  // additional information (several lines) among them as null.
  QLineEdit* detail(std::size_t i) const { return fields_[i]; }
  QLabel* code_label() const { return code_; }
  QPlainTextEdit* info() const { return info_; }
  QPushButton* removal_button() const { return removal_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void render_state() override;
  void fill_grid();

  QTableWidget* grid_;
  std::array<QLineEdit*, 11> fields_{};
  QLabel* code_;
  QPlainTextEdit* info_;
  QPushButton* removal_;
};

}  // namespace hlv::ui
