/*
 * Shows the order list as a table with a search field, an information line and a row of buttons.
 * The table holds no cells of its own: order_grid_model reads them from the list when the view
 * asks. A tap, a typed text or a button goes into the zlecenia model first, and render_state then
 * reads the model's state back into the widgets. start activates the model before the first
 * render, which shows what that gave.
 */
#include "ui/intake/zlecenia_view.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/row_grid.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

int order_grid_model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.row_count());
}

int order_grid_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(zlecenia::columns().size());
}

QVariant order_grid_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  auto column = static_cast<std::size_t>(index.column());
  auto row = static_cast<std::size_t>(index.row());
  // An order whose intake waits in the outbox: its row tinted, an envelope before its number.
  bool waits = list_.intake_waits(row);
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    QString text = qs(list_.cell(row, column));
    if (waits && role == Qt::ToolTipRole)
      return text + QStringLiteral(" (przyjęcie czeka na wysłanie)");
    // The envelope goes only into the shown text of column 0; the tool tip says it in words, in
    // whichever column it is opened.
    return waits && column == 0 ? QStringLiteral("\u2709 ") + text : text;
  }
  if (role == Qt::BackgroundRole && waits) return QBrush(qc(waiting_row));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(
        Qt::AlignVCenter |
        (zlecenia::columns()[column].right_aligned ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

// Must follow each change of the list, as the view learns of it only here. Going from 0 to 30 rows
// resets the view, which also drops its selection; 30 rows again announce the cells from (0, 0) to
// row 29; 0 rows again announce nothing, since there is no cell to name.
void order_grid_model::refresh() {
  int rows = rowCount();
  if (rows != shown_rows_) {
    beginResetModel();
    shown_rows_ = rows;
    endResetModel();
  } else if (rows > 0) {
    emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
  }
}

QVariant order_grid_model::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const grid_column& c = zlecenia::columns()[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return qs(c.header);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter |
                               (c.right_aligned ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

// No close box: "Koniec pracy" or Escape close the list.
zlecenia_view::zlecenia_view(zlecenia& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::caption_only,
                   {.escape = &zlecenia::end, .close_request = &zlecenia::end}),
      rows_(new order_grid_model(model, this)),
      grid_(new QTableView(this)),
      search_(new QLineEdit(this)),
      info_(new QLineEdit(this)) {
  resize(1100, 720);

  grid_->setModel(rows_);
  make_row_grid(grid_, {.touch_rows = true});
  grid_->setAccessibleName(QStringLiteral("Lista zleceń"));
  // The short columns as wide as their longest text can be; the model and the customer
  // share the rest of the width, so a wider screen shows more of them. What still does not
  // fit ends in "..." and is whole in its tool tip.
  const char* const longest[] = {"000000", "99", "2026.12.22", "WGM 97543XX", "", "W", "00000", ""};
  QHeaderView* header = grid_->horizontalHeader();
  header->setMinimumSectionSize(40);
  // Runs over the model's columns, so the samples above need one entry per column, in the same
  // order; an entry without text makes its column stretch.
  for (int c = 0; c < rows_->columnCount(); ++c) {
    if (!*longest[c]) {
      header->setSectionResizeMode(c, QHeaderView::Stretch);
      continue;
    }
    QFont bold = header->font();
    bold.setBold(true);
    // The heading counts too, measured in bold: with a sample of 60 px and a heading of 75 px the
    // column gets 75 + 20 = 95 px.
    const int text =
        std::max(grid_->fontMetrics().horizontalAdvance(QString::fromLatin1(longest[c])),
                 QFontMetrics(bold).horizontalAdvance(
                     rows_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
    grid_->setColumnWidth(c, text + 20);
  }
  grid_->setTextElideMode(Qt::ElideRight);
  grid_->setWordWrap(false);
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
    model_.tap_row(static_cast<std::size_t>(i.row()));
    render();
  });

  auto* search_label =
      new QLabel(QStringLiteral("Szukaj (numer rejestracyjny lub numer zlecenia):"), this);
  search_label->setBuddy(search_);
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& s) {
    model_.search_changed(cp(s));
    render();
  });
  // Enter opens the order the search found, as "OK" does.
  connect(search_, &QLineEdit::returnPressed, this, [this] { after(&zlecenia::ok); });
  // The mark makes enter_moves_on leave Enter to this field instead of turning it into Tab.
  enter_acts(search_);
  info_->setReadOnly(true);
  info_->setFocusPolicy(Qt::NoFocus);
  info_->setAccessibleName(QStringLiteral("Informacja"));

  struct def {
    const char* caption;
    void (zlecenia::*op)();
  };
  const def defs[] = {{"Zlecenie", &zlecenia::by_order},
                      {"Numer rejestr.", &zlecenia::by_registration},
                      {"Początek listy", &zlecenia::first_row},
                      {"Koniec listy", &zlecenia::last_rows},
                      {"OK", &zlecenia::ok},
                      {"Koniec pracy", &zlecenia::end}};
  auto* buttons = new QHBoxLayout;
  for (const def& d : defs) {
    auto* b = new QPushButton(QString::fromUtf8(d.caption), this);
    make_touch_button(b);
    // An auto-default button of a QDialog would also answer Enter typed in the search field.
    b->setAutoDefault(false);
    if (d.op == &zlecenia::ok) buttons->addStretch(1);
    buttons->addWidget(b);
    auto op = d.op;
    connect(b, &QPushButton::clicked, this, [this, op] { after(op); });
  }
  auto* top = new QHBoxLayout;
  top->addWidget(search_label);
  top->addWidget(search_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  layout->addWidget(info_);
  layout->addLayout(buttons);
  name_controls(this);

  // Puts the information line on screen at once, without waiting for the next render. The
  // destructor replaces this callback with an empty one, as it holds the window's pointer.
  model_.before_blocking([this] {
    info_->setText(qs(model_.info_line()));
    paint_before_blocking(info_);
  });
}

void zlecenia_view::start() {
  model_.activate();
  render();
}

void zlecenia_view::render_state() {
  if (shown_activation_ != model_.activations()) {
    shown_activation_ = model_.activations();
    if (model_.maximize()) showMaximized();
  }
  // Before the selection below: a reset would drop it, and the position has to match the refreshed
  // rows.
  rows_->refresh();
  info_->setText(qs(model_.info_line()));
  if (auto pos = model_.current_position()) {
    QModelIndex i = rows_->index(static_cast<int>(*pos), 0);
    grid_->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(i, QAbstractItemView::PositionAtCenter);
  } else {
    grid_->clearSelection();
  }
  bring_to_front(this);
  // Each render ends here, so typing goes on in the search field after a row or a button was
  // tapped.
  search_->setFocus();
}

bool zlecenia_view::eventFilter(QObject* watched, QEvent* event) {
  // Key and field are tested first, so the model is asked only about Backspace in the search
  // field. When it says yes, the focus moves on and true keeps the key from the field, which
  // deletes nothing.
  if (watched == search_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace && model_.backspace_in_search()) {
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace hlv::ui
