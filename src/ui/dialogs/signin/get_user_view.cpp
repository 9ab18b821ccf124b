/*
 * Collects the login, the password and, when the model asks for it, the repeated password, while
 * the model decides what is shown and where the focus goes. take_boxes copies the boxes into the
 * model and render_state copies them back, so each action takes the boxes first. Leaving the login
 * box, Backspace in an empty box and the confirm button are reported to the model; follow_focus
 * then moves the focus after the last two.
 */
#include "ui/dialogs/signin/get_user_view.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui/dialogs/signin/small_forms_view.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

get_user_view::get_user_view(get_user& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::caption_only,
                   {.escape = &get_user::cancel, .close_request = &get_user::cancel}),
      login_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      repeat_label_(new QLabel(qs(get_user::repeat_label()), this)),
      repeat_(new QLineEdit(this)),
      name_(new QLabel(this)),
      confirm_(new QPushButton(qs(get_user::confirm_caption()), this)),
      cancel_(new QPushButton(qs(get_user::cancel_caption()), this)) {
  setMinimumWidth(560);
  auto* login_label = new QLabel(qs(get_user::login_label()), this);
  auto* password_label = new QLabel(qs(get_user::password_label()), this);
  login_label->setBuddy(login_);
  password_label->setBuddy(password_);
  repeat_label_->setBuddy(repeat_);
  login_->setMaxLength(static_cast<int>(get_user::login_width));
  for (QLineEdit* box : {login_, password_, repeat_}) {
    hide_as_stars(box);
    box->setMinimumHeight(touch_height);
    // The filter lets eventFilter see focus and key events of these boxes before they do.
    box->installEventFilter(this);
  }
  QFont big = name_->font();
  big.setBold(true);
  name_->setFont(big);
  // Enter moves on from box to box (the screens' rule); only a tap or Enter on a button
  // confirms.
  for (QPushButton* b : {confirm_, cancel_}) {
    b->setAutoDefault(false);
    make_touch_button(b);
  }

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(10);
  grid->addWidget(login_label, 0, 0);
  grid->addWidget(login_, 0, 1);
  grid->addWidget(password_label, 1, 0);
  grid->addWidget(password_, 1, 1);
  grid->addWidget(repeat_label_, 2, 0);
  grid->addWidget(repeat_, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(confirm_);
  buttons->addWidget(cancel_);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(24, 18, 24, 24);
  body->setSpacing(14);
  body->addLayout(grid);
  body->addWidget(name_);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_strip(this, model.caption()));
  layout->addLayout(body);
  name_controls(this);

  // The model may change the typed login, so its version is put back at once. setText moves the
  // cursor to the end, hence the saved position; it doesn't emit textEdited, so this handler isn't
  // called again.
  connect(login_, &QLineEdit::textEdited, this, [this](const QString& text) {
    int at = login_->cursorPosition();
    model_.set_login(cp(text));
    login_->setText(qs(model_.login()));
    login_->setCursorPosition(at);
  });
  // The model has to hold the current texts before it confirms. If it stays open afterwards, the
  // focus goes to the control it names, for instance a box to be filled in again.
  connect(confirm_, &QPushButton::clicked, this, [this] {
    take_boxes();
    after(&get_user::confirm);
    if (!model_.closed()) follow_focus();
  });
  connect(cancel_, &QPushButton::clicked, this,
          [this] { after(&get_user::cancel, QDialog::Rejected); });
  render_state();
  follow_focus();
}

// The repeat box is copied even while it is hidden.
void get_user_view::take_boxes() {
  model_.set_login(cp(login_->text()));
  model_.set_password(cp(password_->text()));
  model_.set_repeat(cp(repeat_->text()));
}

void get_user_view::render_state() {
  login_->setText(qs(model_.login()));
  password_->setText(qs(model_.password()));
  repeat_->setText(qs(model_.repeat()));
  repeat_label_->setVisible(model_.repeat_shown());
  repeat_->setVisible(model_.repeat_shown());
  name_->setText(qs(model_.name_label()));
}

QWidget* get_user_view::widget_of(get_user::control c) const {
  switch (c) {
    case get_user::control::login:
      return login_;
    case get_user::control::password:
      return password_;
    case get_user::control::repeat:
      return repeat_;
    case get_user::control::confirm:
      return confirm_;
    case get_user::control::cancel:
      return cancel_;
  }
  // Reached only by a value outside the enumeration; the login box is the fallback, so the result
  // is never null.
  return login_;
}

// If the login box has the focus, moving it elsewhere sends that box a FocusOut with
// OtherFocusReason, which eventFilter treats like leaving by Tab: leave_login runs.
void get_user_view::follow_focus() {
  widget_of(model_.focus())->setFocus(Qt::OtherFocusReason);
}

bool get_user_view::eventFilter(QObject* watched, QEvent* e) {
  // Once the model has closed, focus changes during the window's closing must not call it again.
  if (model_.closed()) return false;
  if (watched == login_ && e->type() == QEvent::FocusOut) {
    // Leaving the box by the user's own doing; not a message box taking the window's focus.
    auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      // leave_login works on the model, so the typed text has to be there first.
      take_boxes();
      after(&get_user::leave_login);
    }
    // The event is passed on, as the line edit needs its own FocusOut to stop the cursor and
    // repaint.
    return false;
  }
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Backspace in a box with text deletes as usual. In an empty one the model is told which box
    // it was, the focus follows its answer, and the key is swallowed.
    if (box && box->text().isEmpty()) {
      take_boxes();
      model_.backspace_in_empty(box == login_      ? get_user::control::login
                                : box == password_ ? get_user::control::password
                                                   : get_user::control::repeat);
      follow_focus();
      return true;
    }
  }
  return false;
}

}  // namespace hlv::ui
