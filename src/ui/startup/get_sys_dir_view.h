// The window of the working-folder dialog "Parametry początkowe".
#pragma once

#include <QLineEdit>

#include "startup/get_sys_dir.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class get_sys_dir_view : public model_dialog<get_sys_dir> {
  Q_OBJECT
 public:
  get_sys_dir_view(get_sys_dir& model, QWidget* parent = nullptr);

 private:
  void render_state() override {}
  QLineEdit* folder_;
};

}  // namespace hlv::ui
