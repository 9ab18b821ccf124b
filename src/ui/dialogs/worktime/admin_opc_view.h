// The window of the register browser admin_opc: a read-only grid of the register's records,
// scrolled to the record it opens on; it reads the rows it shows. Escape, the close box and
// "Zamknij" close it.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "dialogs/worktime/admin_opc.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

// The browser's rows for Qt's grid, read from the model when they are painted.
class browse_rows : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit browse_rows(admin_opc& model, QObject* parent = nullptr)
      : QAbstractTableModel(parent), model_(model) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  admin_opc& model_;
};

class admin_opc_view : public model_dialog<admin_opc> {
  Q_OBJECT
 public:
  explicit admin_opc_view(admin_opc& model, QWidget* parent = nullptr);
  QTableView* grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void render_state() override {}
  browse_rows* rows_;
  QTableView* grid_;
};

}  // namespace hlv::ui
