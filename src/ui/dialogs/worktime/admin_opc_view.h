// The window of the register browser admin_opc: a read-only grid of the register's records,
// scrolled to the record it opens on. Escape, the close box and "Zamknij" close it.
#pragma once

#include <QTableWidget>

#include "dialogs/worktime/admin_opc.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class admin_opc_view : public model_dialog<admin_opc> {
  Q_OBJECT
 public:
  explicit admin_opc_view(admin_opc& model, QWidget* parent = nullptr);
  QTableWidget* grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void render_state() override {}
  QTableWidget* grid_;
};

}  // namespace hlv::ui
