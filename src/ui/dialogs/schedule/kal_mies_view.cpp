/*
 * Shows a month as a fixed grid of 42 buttons and turns presses on them into calls on the model's
 * day cells. The buttons are made once; render_state hides them all and then shows, labels and
 * colours those the model has a cell for. A day_cell_button sorts mouse and touch input into
 * tapped, held and double_tapped, and the view looks up which cell lies on the button at that
 * moment. Button and cell are matched by row * 7 + column, in drawing as in lookup.
 */
#include "ui/dialogs/schedule/kal_mies_view.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

day_cell_button::day_cell_button(QWidget* parent) : QPushButton(parent) {
  hold_.setSingleShot(true);
  hold_.setInterval(hold_ms);
  // The timer started by a left press ends here if the button is still down; a finger that slid
  // off the cell no longer counts. was_held_ is set before the signal so that the release isn't
  // taken for a tap as well.
  connect(&hold_, &QTimer::timeout, this, [this] {
    if (!isDown()) return;
    was_held_ = true;
    setDown(false);
    emit held();
  });
  setAutoDefault(false);
}

// Any press begins a new gesture, so the mark of an earlier hold is cleared here. Without that, a
// right click after a hold would be ignored.
void day_cell_button::mousePressEvent(QMouseEvent* e) {
  was_held_ = false;
  if (e->button() == Qt::LeftButton) hold_.start();
  QPushButton::mousePressEvent(e);
}

void day_cell_button::mouseReleaseEvent(QMouseEvent* e) {
  hold_.stop();
  if (e->button() != Qt::LeftButton) {
    QPushButton::mouseReleaseEvent(e);
    return;
  }
  // This must be read before setDown(false), which clears isDown(). The left release isn't passed
  // to the base class, so these buttons report tapped() and not clicked().
  bool tap = isDown() && !was_held_ && rect().contains(e->position().toPoint());
  setDown(false);
  e->accept();
  if (tap) emit tapped();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so a double
// click gives one tapped() and then double_tapped(). The base class isn't called, the button isn't
// down, and the last release adds no second tap.
void day_cell_button::mouseDoubleClickEvent(QMouseEvent* e) {
  hold_.stop();
  e->accept();
  if (e->button() == Qt::LeftButton) emit double_tapped();
}

// A long touch may also bring a context menu event; was_held_ keeps it from raising held() twice.
void day_cell_button::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  if (!was_held_) emit held();
}

kal_mies_view::kal_mies_view(kal_mies& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &kal_mies::close, .close_request = &kal_mies::close}),
      title_(new QLabel(this)) {
  QFont big = title_->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 3);
  title_->setFont(big);
  auto* previous = new QPushButton(qs(kal_mies::previous_caption()), this);
  auto* next = new QPushButton(qs(kal_mies::next_caption()), this);
  auto* close = new QPushButton(qs(kal_mies::close_caption()), this);
  for (QPushButton* b : {previous, next, close}) {
    make_touch_button(b);
    b->setAutoDefault(false);
  }
  auto* head = new QHBoxLayout;
  head->addWidget(previous);
  head->addWidget(title_, 1, Qt::AlignCenter);
  head->addWidget(next);

  auto* grid = new QGridLayout;
  grid->setSpacing(6);
  std::vector<std::string> titles = kal_mies::weekday_titles();
  for (int c = 0; c < 7; ++c) {
    auto* t = new QLabel(qs(titles[static_cast<std::size_t>(c)]), this);
    t->setAlignment(Qt::AlignCenter);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    grid->addWidget(t, 0, c);
  }
  for (int c = 0; c < 7; ++c) grid->setColumnStretch(c, 1);
  // Row 0 of the grid holds the weekday titles, so the cells start at row 1: button 16 goes to row
  // 3, column 2.
  for (int i = 0; i < 6 * 7; ++i) {
    auto* b = new day_cell_button(this);
    b->setMinimumSize(96, 72);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(b, 1 + i / 7, i % 7);
    buttons_.push_back(b);
  }
  auto* legend = new QLabel(qs(kal_mies::legend()), this);
  legend->setWordWrap(true);
  auto* foot = new QHBoxLayout;
  foot->addWidget(legend, 1);
  foot->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(10);
  layout->addLayout(head);
  layout->addLayout(grid, 1);
  layout->addLayout(foot);

  connect(previous, &QPushButton::clicked, this, [this] { after(&kal_mies::previous_month); });
  connect(next, &QPushButton::clicked, this, [this] { after(&kal_mies::next_month); });
  connect(close, &QPushButton::clicked, this, [this] { after(&kal_mies::close); });
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    day_cell_button* b = buttons_[i];
    // The lookup runs at each press because changing the month moves the days to other buttons. A
    // cell in row 2, column 3 belongs to button 17; a button without a cell gives -1.
    auto cell_index = [this, i]() -> long {
      for (std::size_t c = 0; c < model_.cells().size(); ++c) {
        const day_cell& d = model_.cells()[c];
        if (static_cast<std::size_t>(d.row * 7 + d.column) == i) return static_cast<long>(c);
      }
      return -1;
    };
    auto run = [this, cell_index](void (kal_mies::*op)(std::size_t)) {
      long c = cell_index();
      if (c < 0) return;
      (model_.*op)(static_cast<std::size_t>(c));
      render();
    };
    connect(b, &day_cell_button::tapped, this, [run] { run(&kal_mies::click); });
    connect(b, &day_cell_button::held, this, [run] { run(&kal_mies::right_click); });
    connect(b, &day_cell_button::double_tapped, this, [run] { run(&kal_mies::double_click); });
  }
  render_state();
  name_controls(this);
  resize(900, 680);
}

// Gives the button of the first cell with that day number, or nullptr if none has it. A negative
// day becomes a huge unsigned number and matches nothing.
day_cell_button* kal_mies_view::cell_of(int day) const {
  for (const day_cell& d : model_.cells())
    if (d.day.day() == static_cast<unsigned>(day))
      return buttons_[static_cast<std::size_t>(d.row * 7 + d.column)];
  return nullptr;
}

void kal_mies_view::render_state() {
  title_->setText(qs(model_.caption()));
  // Everything is hidden first, or buttons used by the previous month but not by this one would
  // stay visible.
  for (day_cell_button* b : buttons_) {
    b->setVisible(false);
    b->setText({});
  }
  for (const day_cell& d : model_.cells()) {
    // The index isn't checked, so the model must keep rows within 0 to 5 and columns within 0 to
    // 6.
    day_cell_button* b = buttons_[static_cast<std::size_t>(d.row * 7 + d.column)];
    b->setText(qs(d.number + (d.hours.empty() ? "" : "\n" + d.hours)));
    QColor c = qc(d.colour);
    // Today's cell has a heavier frame, as the board marks its tile with the focus.
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; "
                                    "border: %2px solid %3; border-radius: 4px; "
                                    "font-size: 11pt; }")
                         .arg(c.name())
                         .arg(d.today ? 3 : 1)
                         .arg(d.today ? qc(tile_focus_frame).name() : QStringLiteral("#888")));
    b->setAccessibleName(qs(dtoc(d.day)));
    b->setVisible(true);
  }
}

}  // namespace hlv::ui
