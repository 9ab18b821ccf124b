// The window of the printer settings form "Ustawienia drukarek": the five module groups, one
// line per document row (caption, tick box, printer name, "?"), under a vertical scroll bar.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "dialogs/printers/ustaw_druk.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class ustaw_druk_view : public model_dialog<ustaw_druk_form> {
  Q_OBJECT
 public:
  explicit ustaw_druk_view(ustaw_druk_form& model, QWidget* parent = nullptr);

  // The controls of row `i` in the file's order, for the tests.
  QCheckBox* tick(std::size_t i) const { return ticks_[i]; }
  QLineEdit* printer(std::size_t i) const { return printers_[i]; }
  QPushButton* choose(std::size_t i) const { return chooses_[i]; }
  QPushButton* save_top() const { return save_top_; }
  QPushButton* save_bottom() const { return save_bottom_; }
  QPushButton* cancel() const { return cancel_; }

 private:
  void render_state() override;

  std::vector<QCheckBox*> ticks_;
  std::vector<QLineEdit*> printers_;
  std::vector<QPushButton*> chooses_;
  QPushButton* save_top_;
  QPushButton* save_bottom_;
  QPushButton* cancel_;
};

}  // namespace hlv::ui
