/*
 * Draws the work-time screen and passes its buttons and timers to the rjc_obj model. Each press or
 * timeout changes the model first, then a render copies the whole state back into the widgets and
 * brings the Qt timers in line with the model's. The view decides nothing itself; apart from
 * widgets it keeps only the timer generations it has last seen. start() must open the model before
 * the window is run, and showEvent then activates it.
 */
#include "ui/dialogs/worktime/rjc_obj_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

// No model action is bound to Escape, while a close request takes the same path as the close
// button. The timers are created stopped; sync_timers starts them once the model has them running.
rjc_obj_view::rjc_obj_view(rjc_obj& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::caption_only,
                   {.escape = nullptr, .close_request = &rjc_obj::close_register}),
      clock_(new QLabel(this)),
      date_(new QLabel(this)),
      list_(new QTableWidget(this)),
      info_(new QLineEdit(this)),
      in_(new QPushButton(qs(rjc_obj::in_caption()), this)),
      out_(new QPushButton(qs(rjc_obj::out_caption()), this)),
      close_(new QPushButton(qs(rjc_obj::close_caption()), this)) {
  QFont clock_font = clock_->font();
  clock_font.setPointSize(36);
  clock_font.setBold(true);
  clock_->setFont(clock_font);
  clock_->setAlignment(Qt::AlignCenter);
  clock_->setAccessibleName(QStringLiteral("Zegar"));
  QFont date_font = date_->font();
  date_font.setPointSize(date_font.pointSize() + 3);
  date_->setFont(date_font);

  QStringList titles;
  for (const std::string& t : rjc_obj::column_titles()) titles << qs(t);
  list_->setColumnCount(3);
  list_->setHorizontalHeaderLabels(titles);
  // The family laid its lists out in Arial: its widths hold the times at that size in a
  // font of Arial's metrics.
  QFont list_font(QStringLiteral("Arial"));
  list_font.setPointSize(rjc_obj::list_font_size);
  list_->setFont(list_font);
  list_->horizontalHeader()->setFont(list_font);
  for (int c = 0; c < 3; ++c)
    list_->setColumnWidth(c, rjc_obj::column_widths[static_cast<std::size_t>(c)]);
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setVisible(false);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  // The list shows times and takes no input, so it has neither selection nor focus, and a tap on
  // it cannot draw the focus from the buttons.
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setAccessibleName(date_->text());
  QPalette pal = list_->palette();
  pal.setColor(QPalette::Base, qc(model.list_background()));
  list_->setPalette(pal);
  list_->setMinimumWidth(350 + 100 + 100 + touch_scroll_bar + 4);
  drag_to_scroll(list_);

  info_->setReadOnly(true);
  info_->setFocusPolicy(Qt::NoFocus);
  info_->setMinimumHeight(touch_height);
  info_->setAccessibleName(QStringLiteral("Informacja"));
  QPalette info_pal = info_->palette();
  info_pal.setColor(QPalette::Text, QColor(170, 0, 0));
  info_->setPalette(info_pal);

  for (QPushButton* b : {in_, out_, close_}) {
    make_touch_button(b);
    b->setAutoDefault(false);
  }
  QFont big = in_->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  for (QPushButton* b : {in_, out_}) {
    b->setFont(big);
    b->setMinimumHeight(2 * touch_height);
  }
  // With this policy a right click on the close button arrives as customContextMenuRequested,
  // which is connected below to the model's admin action.
  close_->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* side = new QVBoxLayout;
  side->setSpacing(14);
  side->addWidget(clock_);
  side->addWidget(in_);
  side->addWidget(out_);
  side->addStretch(1);
  side->addWidget(close_);
  auto* left = new QVBoxLayout;
  left->addWidget(date_);
  left->addWidget(list_, 1);
  left->addWidget(info_);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(16, 12, 16, 16);
  body->setSpacing(16);
  body->addLayout(left, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_strip(this, model.caption()));
  layout->addLayout(body, 1);
  name_controls(this);

  for (std::size_t i = 0; i < timers_.size(); ++i) {
    timers_[i] = new QTimer(this);
    // The index doubles as the rjc_timer value, so the array's order must match that enum. It is
    // captured by value because the loop variable is gone when the timer fires.
    connect(timers_[i], &QTimer::timeout, this, [this, i] { tick(static_cast<rjc_timer>(i)); });
  }
  connect(in_, &QPushButton::clicked, this, [this] { after(&rjc_obj::press_in); });
  connect(out_, &QPushButton::clicked, this, [this] { after(&rjc_obj::press_out); });
  connect(close_, &QPushButton::clicked, this, [this] { after(&rjc_obj::close_register); });
  connect(close_, &QWidget::customContextMenuRequested, this, [this] { after(&rjc_obj::admin); });
  resize(1000, 680);
}

// Rendering after fire() matters for more than the text: it also stops or restarts the Qt timer as
// the model has left it.
void rjc_obj_view::tick(rjc_timer t) {
  model_.fire(t);
  render();
}

void rjc_obj_view::start() {
  model_.open();
  render();
}

// Qt sends a show event also when a minimised window is restored, so activate() can run more than
// once for one start().
void rjc_obj_view::showEvent(QShowEvent* e) {
  model_dialog::showEvent(e);
  model_.activate();
  render();
}

void rjc_obj_view::render_state() {
  clock_->setText(qs(model_.clock_text()));
  date_->setText(qs(model_.date_label()));
  list_->setAccessibleName(date_->text());
  const auto& rows = model_.rows();
  // Surplus rows are dropped with their items, and new rows come without any, hence the null test
  // below. Existing items are reused and only get new text.
  list_->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string* cells[] = {&rows[r].name, &rows[r].in, &rows[r].out};
    for (int c = 0; c < 3; ++c) {
      QTableWidgetItem* item = list_->item(static_cast<int>(r), c);
      if (!item) {
        item = new QTableWidgetItem;
        list_->setItem(static_cast<int>(r), c, item);
      }
      item->setText(qs(*cells[c]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
  }
  if (!rows.empty()) list_->scrollToBottom();
  info_->setText(qs(model_.info()));
  // setText leaves the cursor at the end; moving it to 0 makes a long message show its beginning.
  info_->setCursorPosition(0);
  in_->setEnabled(model_.buttons_enabled());
  out_->setEnabled(model_.buttons_enabled());
  if (model_.take_focus_to_close()) close_->setFocus(Qt::OtherFocusReason);
  sync_timers();
}

// Starts a Qt timer when it is idle or the model has started it anew, seen by a changed
// generation. With generation 4 seen and 4 in the model, a running countdown is left alone; with 5
// it begins again at the full interval. Without this test each render would restart the countdown,
// and frequent renders could keep a long one from ever ending.
void rjc_obj_view::sync_timers() {
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    const screen_timer& s = model_.timer(static_cast<rjc_timer>(i));
    if (!s.running) {
      timers_[i]->stop();
    } else if (!timers_[i]->isActive() || seen_[i] != s.generation) {
      timers_[i]->start(s.interval_ms);
    }
    seen_[i] = s.generation;
  }
}

}  // namespace hlv::ui
