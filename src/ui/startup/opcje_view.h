// The window of the options screen "Parametry pracy modułu aktywnego przyjęcia klienta".
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "startup/opcje.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

// The model must outlive the window, whose handlers and destructor use it. The widgets belong to
// their Qt parents, so the pointers here are not deleted.
class opcje_view : public model_dialog<opcje> {
  Q_OBJECT
 public:
  explicit opcje_view(opcje& model, QWidget* parent = nullptr);
  // Drops the callback that captures this window; a later call through it would write to a
  // destroyed label.
  ~opcje_view() override { model_.before_blocking({}); }

  QLineEdit* name_field(int n, bool last) const;
  QLineEdit* code_field(int n, opcje::code which) const;
  QLineEdit* password_field() const { return password_; }
  QLabel* status_field() const { return status_; }
  QCheckBox* ftp_box() const { return ftp_; }
  QCheckBox* share_box() const { return share_; }

 private:
  void render_state() override;
  // One row for each advisor: first name, last name, employee code, advisor code.
  std::array<std::array<QLineEdit*, 4>, opcje::rows> rows_{};
  QLineEdit *server_, *user_, *password_, *server_folder_, *share_folder_;
  QLabel* status_;
  QCheckBox *ftp_, *share_, *full_;
};

}  // namespace hlv::ui
