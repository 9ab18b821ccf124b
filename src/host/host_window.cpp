#include "host/host_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/help/rkm_help.h"
#include "dialogs/signin/get_user.h"
#include "dialogs/signin/signed_user.h"
#include "dialogs/signin/user_table.h"
#include "dialogs/users/get_users.h"
#include "family/program/installation.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::host {

host_window::host_window(runtime& rt, ui::dialogs_navigator& nav)
    : rt_(rt), nav_(nav), user_(new QLabel(this)), topic_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("HLV_%1 - dialogi rodziny  %2")
                     .arg(ui::qs(module_code(rt)), ui::qs(firm_header(rt))));
  setMinimumSize(760, 420);
  QFont big = user_->font();
  big.setPointSize(big.pointSize() + 2);
  user_->setFont(big);
  user_->setWordWrap(true);
  for (const help_topic& t : help_topics())
    topic_->addItem(QStringLiteral("%1 - %2").arg(ui::qs(t.key), ui::qs(t.caption)), ui::qs(t.key));
  topic_->setMinimumHeight(ui::touch_height);
  topic_->setCurrentIndex(topic_->findData(QStringLiteral("HASLA")));

  auto* again = new QPushButton(QStringLiteral("Zaloguj ponownie"), this);
  auto* users = new QPushButton(QStringLiteral("Użytkownicy systemu"), this);
  auto* help = new QPushButton(QStringLiteral("Pomoc"), this);
  auto* end = new QPushButton(QStringLiteral("Koniec pracy"), this);
  for (QPushButton* b : {again, users, help, end}) ui::make_touch_button(b);

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  for (QPushButton* b : {again, users, help}) row->addWidget(b, 1);
  auto* topic_row = new QHBoxLayout;
  auto* topic_label = new QLabel(QStringLiteral("Temat pomocy:"), this);
  topic_label->setBuddy(topic_);
  topic_row->addWidget(topic_label);
  topic_row->addWidget(topic_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(18);
  layout->addWidget(user_);
  layout->addLayout(row);
  layout->addLayout(topic_row);
  layout->addStretch(1);
  layout->addWidget(end, 0, Qt::AlignRight);

  connect(again, &QPushButton::clicked, this, &host_window::sign_in_again);
  connect(users, &QPushButton::clicked, this, [this] {
    SYS_KODY(rt_, nav_, module_code(rt_));
    refresh();
  });
  connect(help, &QPushButton::clicked, this,
          [this] { nav_.open_help(ui::cp(topic_->currentData().toString())); });
  connect(end, &QPushButton::clicked, this, [] { QApplication::quit(); });
  refresh();
}

void host_window::sign_in_again() {
  sign_in(rt_, nav_);
  refresh();
}

void host_window::refresh() {
  auto& v = rt_.vars();
  if (!user_signed_in(rt_)) {
    user_->setText(QStringLiteral("Nikt nie jest zalogowany."));
    return;
  }
  user_->setText(QStringLiteral("Zalogowany: %1 %2 (%3)\nUprawnienia: %4\nFolder bazowy: %5")
                     .arg(ui::qs(v.text("has_imie")), ui::qs(v.text("has_nazwisko")),
                          ui::qs(v.text("has_user")), ui::qs(v.text("has_status")),
                          ui::qs(v.text("has_folder"))));
}

}  // namespace hlv::host
