/*
 * Lays out the folder field with its three buttons and passes what the user does to the model. The
 * field is not tied to the model while the user types: its text is handed over on browsing or
 * confirming, and read back after browsing. The two buttons that end the dialog name the model's
 * method to run and leave the rest to after().
 */
#include "ui/startup/get_sys_dir_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

get_sys_dir_view::get_sys_dir_view(get_sys_dir& model, QWidget* parent)
    // Escape, "Rezygnacja" and the close box all cancel.
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &get_sys_dir::cancel, .close_request = &get_sys_dir::cancel}),
      folder_(new QLineEdit(this)) {
  setMinimumWidth(720);

  auto* heading = new QLabel(qs(model.heading()), this);
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  heading->setFont(big);
  auto* prompt = new QLabel(qs(model.prompt()), this);
  prompt->setBuddy(folder_);
  folder_->setText(qs(model.folder()));
  auto* browse = new QPushButton(QStringLiteral("Przeglądaj..."), this);
  // Auto-default is off here and on the cancel button, so Enter in the folder field goes to the
  // default button.
  browse->setAutoDefault(false);
  auto* note = new QLabel(qs(model.note()), this);
  note->setWordWrap(true);
  auto* ok = new QPushButton(QStringLiteral("Gotowe"), this);
  auto* cancel = new QPushButton(QStringLiteral("Rezygnacja"), this);
  cancel->setAutoDefault(false);
  ok->setDefault(true);  // Enter confirms
  for (QPushButton* b : {browse, ok, cancel}) make_touch_button(b);

  auto* row = new QHBoxLayout;
  row->addWidget(folder_, 1);
  row->addWidget(browse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(14);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addWidget(heading);
  layout->addWidget(prompt);
  layout->addLayout(row);
  layout->addWidget(note);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  name_controls(this);

  // The typed text goes in first, so that the model browses with it as its folder; the field then
  // shows the folder the model holds afterwards.
  connect(browse, &QPushButton::clicked, this, [this] {
    model_.set_folder(cp(folder_->text()));
    model_.browse();
    folder_->setText(qs(model_.folder()));
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.set_folder(cp(folder_->text()));
    after(&get_sys_dir::done);
  });
  // Text typed since the last browse is not handed to the model on this path.
  connect(cancel, &QPushButton::clicked, this,
          [this] { after(&get_sys_dir::cancel, QDialog::Rejected); });
  folder_->setFocus();
}

}  // namespace hlv::ui
