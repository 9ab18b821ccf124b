// The window of the working-folder dialog "Parametry początkowe".
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "startup/working_folder.h"

namespace hlv::ui {

class working_folder_view : public QDialog {
  Q_OBJECT
 public:
  working_folder_view(get_sys_dir& model, QWidget* parent = nullptr);

 protected:
  void done(int r) override;

 private:
  get_sys_dir& model_;
  QLineEdit* folder_;
};

}  // namespace hlv::ui
