#include "ui/dialogs/users/get_users_view.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/dialogs/signin/small_forms_view.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/row_grid.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {
// Least height of an entry box in pixels; the memo's greatest height follows from it, 2 * 34 + 8 =
// 76.
constexpr int box_height = 34;
}

// The order in the body matters: render_state writes to the list, labels, boxes and buttons once
// the register is open, so build_register has to have made them before it is called at the end.
get_users_view::get_users_view(get_users& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &get_users::finish, .close_request = &get_users::finish}),
      prompt_(new QWidget(this)),
      general_(new QLineEdit(prompt_)) {
  auto* prompt_label = new QLabel(qs(get_users::prompt_label()), prompt_);
  prompt_label->setBuddy(general_);
  // The limit holds for pasted text and for text set by code as well as for typing.
  general_->setMaxLength(4);
  general_->setMaximumWidth(160);
  general_->setMinimumHeight(touch_height);
  hide_as_stars(general_, '#');
  // Return reaches the model through returnPressed, leaving the box by Tab or mouse through
  // eventFilter; both end in leave_general.
  general_->installEventFilter(this);
  auto* prompt_row = new QHBoxLayout(prompt_);
  prompt_row->addWidget(prompt_label);
  prompt_row->addWidget(general_);
  prompt_row->addStretch(1);

  register_ = build_register();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->addWidget(prompt_);
  layout->addWidget(register_, 1);
  name_controls(this);

  // The model may keep something other than what was typed, so its own value is put back at once.
  // setText does not emit textEdited, so this cannot call itself.
  connect(general_, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.set_general(cp(t));
    general_->setText(qs(model_.general()));
  });
  connect(general_, &QLineEdit::returnPressed, this, [this] { run(&get_users::leave_general); });
  // With a delay of zero or less the window does not close by itself. The time counts from
  // construction, and the timer is dropped if the window is destroyed first, because this is its
  // context object.
  if (model.close_delay_ms() > 0)
    QTimer::singleShot(model.close_delay_ms(), this, [this] { after(&get_users::finish); });
  render_state();
  follow_focus();
}

QWidget* get_users_view::build_register() {
  auto* w = new QWidget(this);
  list_ = new QTableWidget(0, static_cast<int>(model_.list_headings().size()), w);
  QStringList headings;
  for (const auto& h : model_.list_headings()) headings << qs(h);
  list_->setHorizontalHeaderLabels(headings);
  make_row_grid(list_, {.stretch_last = true});
  list_->setAccessibleName(QStringLiteral("Lista użytkowników"));
  list_->setMinimumHeight(130);
  const int widths[] = {70, 130, 210, 130, 220};
  for (int c = 0; c < 5 && c < list_->columnCount(); ++c) list_->setColumnWidth(c, widths[c]);
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row < 0 || row == model_.current_row()) return;
    model_.select_row(row);
    render();
  });
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) {
    model_.select_row(row);
    render();
  });

  name_ = new QLabel(w);
  last_login_ = new QLabel(w);
  password_ = new QLabel(w);
  QFont bold = name_->font();
  bold.setBold(true);
  name_->setFont(bold);
  password_->setFont(bold);
  auto* labels = new QHBoxLayout;
  labels->addWidget(name_, 1);
  labels->addWidget(last_login_, 1);
  labels->addWidget(password_);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  int n = 0;
  for (const user_box& b : model_.boxes()) {
    QString caption = qs(b.caption);
    if (!b.hint.empty()) caption += QStringLiteral(" ") + qs(b.hint);
    auto* label = new QLabel(caption, w);
    label->setWordWrap(true);
    if (b.type == user_box::memo) {
      info_ = new QPlainTextEdit(w);
      info_->setMaximumHeight(2 * box_height + 8);
      info_->setTabChangesFocus(true);
      label->setBuddy(info_);
      grid->addWidget(label, 8, 0);
      grid->addWidget(info_, 8, 1, 1, 3);
      connect(info_, &QPlainTextEdit::textChanged, this, [this] {
        if (info_->isReadOnly()) return;
        model_.type("info", cp(info_->toPlainText()));
      });
      continue;
    }
    auto* box = new QLineEdit(w);
    box->setMinimumHeight(box_height);
    box->setMaxLength(static_cast<int>(b.width));
    if (b.type == user_box::digits) take_digits(box, b.width);
    // What is typed replaces the identifier's blanks of a new user and a number shown.
    if (b.field == "kod" || b.type == user_box::digits || b.type == user_box::number)
      select_whole_on_entry(box);
    label->setBuddy(box);
    boxes_[b.field] = box;
    int row = n % 8, col = (n / 8) * 2;
    // Captions wrap rather than take the boxes' room.
    label->setMaximumWidth(col == 0 ? 165 : 210);
    grid->addWidget(label, row, col);
    grid->addWidget(box, row, col + 1);
    ++n;
    std::string field = b.field;
    connect(box, &QLineEdit::textEdited, this, [this, box, field](const QString& t) {
      int at = box->cursorPosition();
      model_.type(field, cp(t));
      render();
      box->setCursorPosition(at);
    });
  }
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(3, 2);

  auto* legend = new QVBoxLayout;
  legend->setSpacing(0);
  legend->addWidget(new QLabel(qs(get_users::rights_legend_title()), w));
  for (const auto& line : get_users::rights_legend()) {
    auto* l = new QLabel(qs(line), w);
    QFont small = l->font();
    small.setPointSize(small.pointSize() - 2);
    l->setFont(small);
    legend->addWidget(l);
  }
  add_ = new QPushButton(QStringLiteral("Dopisz nowego"), w);
  edit_ = new QPushButton(QStringLiteral("Edytuj"), w);
  save_ = new QPushButton(QStringLiteral("Zapisz do bazy"), w);
  clear_ = new QPushButton(QStringLiteral("Usuń hasło"), w);
  block_ = new QPushButton(QStringLiteral("BLOKADA"), w);
  help_ = new QPushButton(QStringLiteral("?"), w);
  print_ = new QPushButton(QStringLiteral("Wydrukuj"), w);
  end_ = new QPushButton(QStringLiteral("Zakończ"), w);
  // Beside the boxes, under the legend, two by two: a row of eight does not fit a small
  // screen with captions a finger can read.
  auto* buttons = new QGridLayout;
  buttons->setSpacing(6);
  int i = 0;
  for (QPushButton* b : {add_, edit_, save_, clear_, block_, help_, print_, end_}) {
    b->setAutoDefault(false);
    make_touch_button(b);
    buttons->addWidget(b, i / 2, i % 2);
    ++i;
  }
  legend->addSpacing(8);
  legend->addLayout(buttons);
  auto* middle = new QHBoxLayout;
  middle->addLayout(grid, 1);
  middle->addSpacing(12);
  middle->addLayout(legend);

  help_->setAccessibleName(QStringLiteral("Pomoc"));
  connect(add_, &QPushButton::clicked, this, [this] { run(&get_users::add_new); });
  connect(edit_, &QPushButton::clicked, this, [this] { run(&get_users::edit); });
  connect(save_, &QPushButton::clicked, this, [this] { run(&get_users::save); });
  connect(clear_, &QPushButton::clicked, this, [this] { run(&get_users::clear_password); });
  connect(block_, &QPushButton::clicked, this, [this] { run(&get_users::block); });
  connect(help_, &QPushButton::clicked, this, [this] { run(&get_users::help); });
  connect(print_, &QPushButton::clicked, this, [this] { run(&get_users::print); });
  connect(end_, &QPushButton::clicked, this, [this] { after(&get_users::finish); });

  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(list_, 1);
  layout->addLayout(labels);
  layout->addLayout(middle);
  return w;
}

// Runs a model operation through after and then follows the model's choice of focus, which the
// operation may have changed. Once the model has closed there is no control left to choose.
void get_users_view::run(operation op) {
  after(op);
  if (!model_.closed()) follow_focus();
}

// Fills the table anew; setItem deletes the item it replaces. Signals are blocked because changing
// the row count or selecting a row can move the current cell, which would look like a choice made
// by the user.
void get_users_view::render_rows() {
  QSignalBlocker quiet(list_);
  const auto& rows = model_.rows();
  list_->setRowCount(static_cast<int>(rows.size()));
  // The headings decide about the sixth cell, so each row has a lang cell just when its column
  // exists.
  bool lang = model_.list_headings().size() > 5;
  // The family's darker grey for a blocked user.
  const QColor blocked(160, 160, 160);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const user_row& u = rows[r];
    QStringList cells = {qs(u.login), qs(u.first_name), qs(u.last_name), qs(u.rights),
                         qs(u.folder)};
    if (lang) cells << qs(u.lang);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (u.blocked) item->setBackground(blocked);
      list_->setItem(static_cast<int>(r), c, item);
    }
  }
  if (model_.current_row() >= 0) list_->selectRow(model_.current_row());
}

// Only one of prompt and register is visible at a time. Until the register is open the method
// stops after the prompt, leaving list and boxes unfilled.
void get_users_view::render_state() {
  bool open = model_.state() == get_users::phase::open;
  prompt_->setVisible(!open);
  general_->setReadOnly(!model_.general_editable());
  // Setting equal text again would still move the cursor and drop the selection, so the text is
  // compared first.
  if (general_->text() != qs(model_.general())) general_->setText(qs(model_.general()));
  register_->setVisible(open);
  // Sizing and centring happen once, when the register first opens, so later redraws keep the size
  // and place the user gave the window. An area of 1024 x 768 gives min(1280, 1004) = 1004 by
  // min(900, 728) = 728.
  if (open && !shown_register_) {
    shown_register_ = true;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::min(1280, area.width() - 20), std::min(900, area.height() - 40));
    // rect() must already have the new size here, or the window would be centred by its old one.
    move(area.center() - rect().center());
  }
  if (!open) return;
  render_rows();
  name_->setText(qs(model_.name_label()));
  last_login_->setText(qs(model_.login_label()));
  password_->setText(qs(model_.password_label()));
  // Two separate answers of the model apply: box_editable decides whether the text can be changed,
  // module_edits whether the box is greyed out.
  for (auto& [field, box] : boxes_) {
    QString v = qs(model_.value(field));
    if (box->text() != v) box->setText(v);
    box->setReadOnly(!model_.box_editable(field));
    box->setEnabled(model_.module_edits(field));
  }
  if (info_) {
    QString v = qs(model_.value("info"));
    info_->setReadOnly(!model_.box_editable("info"));
    // Without the blocker a writable memo would report the model's own text back to it as typed.
    if (info_->toPlainText() != v) {
      QSignalBlocker quiet(info_);
      info_->setPlainText(v);
    }
  }
  add_->setEnabled(model_.can_add());
  edit_->setEnabled(model_.can_edit());
  save_->setEnabled(model_.can_save());
  clear_->setEnabled(model_.can_clear_password());
  block_->setEnabled(model_.can_block());
  print_->setVisible(model_.print_shown());
}

// The model must list the fields kod and imie if it ever sends the focus to them: operator[] gives
// a null pointer for a missing field, and setFocus would be called on it.
void get_users_view::follow_focus() {
  switch (model_.focus()) {
    case get_users::control::general:
      general_->setFocus();
      break;
    case get_users::control::list:
      // An item view given the focus makes its first row current, which would select a
      // user nobody chose: without a selected user the focus waits on "Dopisz nowego".
      if (model_.current_row() >= 0)
        list_->setFocus();
      else
        add_->setFocus();
      break;
    case get_users::control::login:
      boxes_["kod"]->setFocus();
      break;
    case get_users::control::first_name:
      boxes_["imie"]->setFocus();
      break;
  }
}

// The constructor asked for the focus before the window was on screen; it is asked for again once
// the base class has handled the showing.
void get_users_view::showEvent(QShowEvent* e) {
  model_dialog::showEvent(e);
  follow_focus();
}

bool get_users_view::eventFilter(QObject* watched, QEvent* e) {
  // Leaving the box counts as finishing it, but only while the prompt is the current stage; hiding
  // it when the register opens also takes its focus away.
  if (watched == general_ && e->type() == QEvent::FocusOut && !model_.closed() &&
      model_.state() == get_users::phase::prompt) {
    // Switching to another window or opening a popup such as the context menu does not mean that
    // the user is done with the box. Otherwise the call waits for the event loop, so that the
    // focus change is complete before the model acts and the focus moves again.
    auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      QTimer::singleShot(0, this, [this] { run(&get_users::leave_general); });
  }
  // The event is only watched, never consumed: the box must still handle its own loss of focus.
  return false;
}

}  // namespace hlv::ui
