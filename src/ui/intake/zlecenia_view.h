// The window of the active order list "AKTYWNE ZLECENIA, doradca: ...".
#pragma once

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QTableView>

#include "intake/zlecenia.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

// The grid's rows straight from the list's row set, in its shown order; nothing is copied,
// so a list of any length opens at once.
class order_grid_model : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit order_grid_model(const zlecenia& list, QObject* parent = nullptr)
      : QAbstractTableModel(parent), list_(list) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // After a search or a button only the rows' order changes: the view repaints what it
  // shows. A new row count (a loading) resets the view.
  void refresh();

 private:
  const zlecenia& list_;
  int shown_rows_ = 0;
};

class zlecenia_view : public model_dialog<zlecenia> {
  Q_OBJECT
 public:
  explicit zlecenia_view(zlecenia& model, QWidget* parent = nullptr);
  ~zlecenia_view() override { model_.before_blocking({}); }
  // Loads the list and shows it; the navigator calls it once the window is up.
  void start();
  QLineEdit* search_box() const { return search_; }
  QTableView* grid() const { return grid_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render_state() override;
  order_grid_model* rows_;
  QTableView* grid_;
  QLineEdit* search_;
  QLineEdit* info_;
  int shown_activation_ = -1;
};

}  // namespace hlv::ui
