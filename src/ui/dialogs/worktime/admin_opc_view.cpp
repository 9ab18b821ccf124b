/*
 * Shows the records of an admin_opc model in a table grid. The browse_rows adapter answers Qt's
 * questions about size, cells and headers straight from the model and keeps no copy, so the model
 * must outlive the window. The constructor attaches the adapter before sizing columns and choosing
 * the current row, since both need its data. Scrolling waits for showEvent, when the window has
 * its real size.
 */
#include "ui/dialogs/worktime/admin_opc_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/row_grid.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

// A valid parent is a cell, and cells of a flat table have no children, so it gets 0.
int browse_rows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(model_.row_count());
}

int browse_rows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(model_.columns().size());
}

QVariant browse_rows::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const auto& row = model_.row(static_cast<std::size_t>(index.row()));
  std::size_t c = static_cast<std::size_t>(index.column());
  // A row may hold fewer fields than there are columns: with two fields, column 2 comes out empty.
  return c < row.size() ? QVariant(qs(row[c])) : QVariant();
}

QVariant browse_rows::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  std::size_t i = static_cast<std::size_t>(section);
  if (o == Qt::Horizontal)
    return i < model_.columns().size() ? QVariant(qs(model_.columns()[i])) : QVariant();
  // Row headers show the record numbers the model gives, not positions in the grid.
  return i < model_.records().size() ? QVariant(QString::number(model_.records()[i])) : QVariant();
}

admin_opc_view::admin_opc_view(admin_opc& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &admin_opc::close, .close_request = &admin_opc::close}),
      rows_(new browse_rows(model, this)),
      grid_(new QTableView(this)) {
  grid_->setModel(rows_);
  make_row_grid(grid_, {.row_numbers = true, .stretch_last = true});
  grid_->setAccessibleName(qs(model.caption()));
  drag_to_scroll(grid_);
  for (int c = 0; c < rows_->columnCount(); ++c) grid_->resizeColumnToContents(c);
  // An empty register has no current row to ask the model for.
  if (model.row_count() > 0)
    grid_->setCurrentIndex(rows_->index(static_cast<int>(model.current_row()), 0));

  auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
  make_touch_button(close);
  close->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  name_controls(this);
  connect(close, &QPushButton::clicked, this, [this] { after(&admin_opc::close); });
  resize(720, 520);
}

void admin_opc_view::showEvent(QShowEvent* e) {
  model_dialog::showEvent(e);
  // Over the register it was opened from, where the administrator's eyes are; a window
  // manager placing framed windows by its own rule would put it in a corner.
  if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) {
    // The frame is centred, not the client area, because move() places a window by its frame.
    QRect g = frameGeometry();
    g.moveCenter(over->frameGeometry().center());
    move(g.topLeft());
  }
  // The record it opens on stands at the top, as the browser opened on it.
  if (model_.row_count() > 0)
    grid_->scrollTo(rows_->index(static_cast<int>(model_.current_row()), 0),
                    QAbstractItemView::PositionAtTop);
  grid_->setFocus();
}

}  // namespace hlv::ui
