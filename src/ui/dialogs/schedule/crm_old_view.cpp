#include "ui/dialogs/schedule/crm_old_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

crm_old_view::crm_old_view(crm_old& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::caption_only,
                   {.escape = &crm_old::cancel, .close_request = &crm_old::cancel}),
      customer_(new QPlainTextEdit(this)),
      task_(new QPlainTextEdit(this)),
      closing_(new QPlainTextEdit(this)),
      method_(new QComboBox(this)),
      level_(new QComboBox(this)) {
  customer_->setPlainText(qs(model.customer()));
  task_->setPlainText(qs(model.task()));
  closing_->setPlainText(qs(model.closing()));
  // These two boxes are capped in height so that the closing box, the only one with a stretch,
  // takes the room when the window grows.
  for (QPlainTextEdit* box : {customer_, task_}) {
    box->setReadOnly(true);
    box->setMaximumHeight(110);
  }
  // Tab moves on to the next control instead of being typed into the text.
  closing_->setTabChangesFocus(true);
  for (const std::string& m : crm_old::methods()) method_->addItem(qs(m));
  for (const std::string& s : crm_old::satisfaction()) level_->addItem(qs(s));
  // The model counts the choices from 1 and the combo boxes from 0: method 3 selects index 2, and
  // 0 would give -1, which shows no choice.
  method_->setCurrentIndex(model.method() - 1);
  level_->setCurrentIndex(model.level() - 1);
  for (QComboBox* c : {method_, level_}) c->setMinimumHeight(touch_height);

  auto label = [this](const std::string& text, QWidget* buddy) {
    auto* l = new QLabel(qs(text), this);
    l->setBuddy(buddy);
    return l;
  };
  auto* save = new QPushButton(qs(crm_old::save_caption()), this);
  auto* cancel = new QPushButton(qs(crm_old::cancel_caption()), this);
  for (QPushButton* b : {save, cancel}) {
    make_touch_button(b);
    b->setAutoDefault(false);
  }
  auto* choices = new QGridLayout;
  choices->addWidget(label(crm_old::method_label(), method_), 0, 0);
  choices->addWidget(method_, 1, 0);
  choices->addWidget(label(crm_old::satisfaction_label(), level_), 0, 1);
  choices->addWidget(level_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(20, 12, 20, 16);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_strip(this, model.caption()));
  layout->addLayout(body, 1);
  body->addWidget(label(crm_old::customer_label(), customer_));
  body->addWidget(customer_);
  body->addWidget(label(crm_old::task_label(), task_));
  body->addWidget(task_);
  body->addWidget(label(crm_old::closing_label(), closing_));
  body->addWidget(closing_, 1);
  body->addLayout(choices);
  body->addLayout(buttons);
  name_controls(this);
  resize(720, 600);

  connect(save, &QPushButton::clicked, this, [this] {
    // The boxes must reach the model before save runs, as it sees only the model. With nothing
    // selected, currentIndex() is -1 and the model gets 0.
    model_.set_closing(cp(closing_->toPlainText()));
    model_.set_method(method_->currentIndex() + 1);
    model_.set_level(level_->currentIndex() + 1);
    after(&crm_old::save);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { after(&crm_old::cancel); });
}

}  // namespace hlv::ui
