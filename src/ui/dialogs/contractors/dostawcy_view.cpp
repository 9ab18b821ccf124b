#include "ui/dialogs/contractors/dostawcy_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/row_grid.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {

// Positions in supplier_details and detail_labels().
enum detail : std::size_t {
  nazwa,
  nazwa_1,
  nazwa_2,
  kod_poczt,
  miasto,
  adres,
  kod,
  inf_dod,
  nip,
  tel,
  fax
};

}  // namespace

supplier_register_view::supplier_register_view(supplier_register& model, QWidget* parent)
    : model_dialog(
          model, parent, title_bar::system,
          {.escape = &supplier_register::close, .close_request = &supplier_register::close}) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setMinimumSize(760, 560);
  resize(940, 660);

  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("grid1"));
  grid_->setAccessibleName(qs(supplier_register::caption()));
  grid_->setColumnCount(static_cast<int>(supplier_register::grid1_headers().size()));
  QStringList headers;
  for (const auto& h : supplier_register::grid1_headers()) headers << qs(h);
  grid_->setHorizontalHeaderLabels(headers);
  make_row_grid(grid_, {.touch_rows = true});
  // The name lines take the room the other columns leave.
  QHeaderView* columns = grid_->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(1, QHeaderView::Stretch);
  columns->setSectionResizeMode(2, QHeaderView::Stretch);

  const auto& labels = supplier_register::detail_labels();
  auto* form = new QGridLayout;
  form->setHorizontalSpacing(12);
  // Two columns of fields: the names and address on the left, the rest on the right.
  const std::size_t left[] = {nazwa, nazwa_1, nazwa_2, kod_poczt, miasto, adres};
  const std::size_t right[] = {kod, nip, tel, fax, inf_dod};
  auto place = [&](std::size_t i, int row, int col) {
    auto* label = new QLabel(qs(labels[i]), this);
    form->addWidget(label, row, col);
    if (i == kod) {
      code_ = new QLabel(this);
      code_->setAccessibleName(qs(labels[i]));
      form->addWidget(code_, row, col + 1);
    } else if (i == inf_dod) {
      info_ = new QPlainTextEdit(this);
      info_->setReadOnly(true);
      info_->setAccessibleName(qs(labels[i]));
      label->setBuddy(info_);
      form->addWidget(info_, row, col + 1, 2, 1);
    } else {
      fields_[i] = new QLineEdit(this);
      fields_[i]->setReadOnly(model.details_read_only());
      label->setBuddy(fields_[i]);
      form->addWidget(fields_[i], row, col + 1);
    }
  };
  for (int r = 0; r < 6; ++r) place(left[r], r, 0);
  for (int r = 0; r < 5; ++r) place(right[r], r, 2);
  form->setColumnStretch(1, 3);
  form->setColumnStretch(3, 2);

  removal_ = new QPushButton(this);
  make_touch_button(removal_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(removal_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(grid_, 1);
  layout->addLayout(form);
  layout->addLayout(buttons);
  name_controls(this);

  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row == model_.current_row()) return;
    model_.select_row(row);
    render();
  });
  connect(removal_, &QPushButton::clicked, this, [this] {
    model_.press_removal();
    fill_grid();
    render();
  });
  fill_grid();
  render();
}

void supplier_register_view::fill_grid() {
  const QSignalBlocker quiet(grid_);
  const auto& rows = model_.grid1();
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const supplier_row& s = rows[static_cast<std::size_t>(r)];
    const std::string cells[] = {s.kod, s.nazwa_1, s.nazwa_2, s.nazwa, s.nip};
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(qs(cells[c]));
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (c == 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(r, c, item);
    }
  }
}

void supplier_register_view::render_state() {
  {
    const QSignalBlocker quiet(grid_);
    if (model_.current_row() >= 0) grid_->selectRow(model_.current_row());
  }
  const supplier_details& d = model_.details();
  const std::string* texts[] = {&d.nazwa, &d.nazwa_1, &d.nazwa_2, &d.kod_poczt, &d.miasto, &d.adres,
                                &d.kod,   &d.inf_dod, &d.nip,     &d.tel,       &d.fax};
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i]) fields_[i]->setText(qs(*texts[i]));
  code_->setText(qs(d.kod));
  info_->setPlainText(qs(d.inf_dod));
  removal_->setText(qs(model_.removal_caption()));
  removal_->setAccessibleName(removal_->text());
  removal_->setEnabled(model_.removal_enabled());
}

void supplier_register_view::showEvent(QShowEvent* e) {
  model_dialog::showEvent(e);
  if (QScreen* s = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace hlv::ui
