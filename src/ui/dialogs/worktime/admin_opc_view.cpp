#include "ui/dialogs/worktime/admin_opc_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

admin_opc_view::admin_opc_view(admin_opc& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &admin_opc::close, .close_request = &admin_opc::close}),
      grid_(new QTableWidget(this)) {
  const auto& columns = model.columns();
  const auto& rows = model.rows();
  grid_->setColumnCount(static_cast<int>(columns.size()));
  grid_->setRowCount(static_cast<int>(rows.size()));
  QStringList titles;
  for (const std::string& c : columns) titles << qs(c);
  grid_->setHorizontalHeaderLabels(titles);
  QStringList numbers;
  for (long rec : model.records()) numbers << QString::number(rec);
  grid_->setVerticalHeaderLabels(numbers);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size() && c < columns.size(); ++c)
      grid_->setItem(static_cast<int>(r), static_cast<int>(c),
                     new QTableWidgetItem(qs(rows[r][c])));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setAccessibleName(qs(model.caption()));
  drag_to_scroll(grid_);
  if (!rows.empty()) grid_->setCurrentCell(static_cast<int>(model.current_row()), 0);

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
    QRect g = frameGeometry();
    g.moveCenter(over->frameGeometry().center());
    move(g.topLeft());
  }
  // The record it opens on stands at the top, as the browser opened on it.
  if (QTableWidgetItem* item = grid_->item(static_cast<int>(model_.current_row()), 0))
    grid_->scrollToItem(item, QAbstractItemView::PositionAtTop);
  grid_->setFocus();
}

}  // namespace hlv::ui
