#include "host/host_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/console/comm_line.h"
#include "dialogs/contractors/dostawcy.h"
#include "dialogs/contractors/supplier_table.h"
#include "dialogs/games/games.h"
#include "dialogs/help/rkm_help.h"
#include "dialogs/printers/ustaw_druk.h"
#include "dialogs/signin/get_user.h"
#include "dialogs/signin/signed_user.h"
#include "dialogs/signin/user_table.h"
#include "dialogs/users/get_users.h"
#include "family/print/print_run.h"
#include "family/program/installation.h"
#include "host/worktime_buttons.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::host {

namespace {

// The service console, in both its forms, and the biorhythm screens.
QHBoxLayout* console_and_games(QWidget* parent, runtime& rt, ui::dialogs_navigator& nav) {
  auto* console = new QPushButton(QStringLiteral("Wiersz poleceń"), parent);
  auto* small = new QPushButton(QStringLiteral("Konsola (mała)"), parent);
  auto* bio = new QPushButton(QStringLiteral("Biorytmy"), parent);
  auto* pow = new QPushButton(QStringLiteral("Powinowactwa"), parent);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  for (QPushButton* b : {console, small, bio, pow}) {
    ui::make_touch_button(b);
    row->addWidget(b, 1);
  }
  QObject::connect(console, &QPushButton::clicked, parent,
                   [&rt, &nav] { comm_line(rt, nav, nav); });
  QObject::connect(small, &QPushButton::clicked, parent, [&rt, &nav] {
    comm_lib::comm_line form(rt, nav);
    nav.open_comm_line(form);
  });
  QObject::connect(bio, &QPushButton::clicked, parent, [&rt, &nav] { game1(rt, nav); });
  QObject::connect(pow, &QPushButton::clicked, parent, [&rt, &nav] { game2(rt, nav); });
  return row;
}

}  // namespace

host_window::host_window(runtime& rt, ui::dialogs_navigator& nav)
    : rt_(rt), nav_(nav), user_(new QLabel(this)), topic_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("HLV_%1 - dialogi rodziny  %2")
                     .arg(ui::qs(module_code(rt)), ui::qs(firm_header(rt))));
  // As high as its rows of buttons need, and never less than two rows.
  setMinimumSize(760, 480);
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
  auto* suppliers = new QPushButton(QStringLiteral("Kartoteka dostawców"), this);
  auto* help = new QPushButton(QStringLiteral("Pomoc"), this);
  auto* end = new QPushButton(QStringLiteral("Koniec pracy"), this);
  auto* printers = new QPushButton(QStringLiteral("Ustawienia drukarek"), this);
  for (QPushButton* b : {again, users, suppliers, help, printers, end}) ui::make_touch_button(b);
  // The printer settings of this workstation, and the print dialog of every print run.
  rt_.printing().set_port(&print_port_);

  // Three buttons a row, so that each keeps its whole caption at the window's least width.
  auto* row = new QGridLayout;
  row->setSpacing(12);
  int placed = 0;
  for (QPushButton* b : {again, users, help, suppliers, printers}) {
    row->addWidget(b, placed / 3, placed % 3);
    ++placed;
  }
  for (int c = 0; c < 3; ++c) row->setColumnStretch(c, 1);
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
  layout->addLayout(console_and_games(this, rt_, nav_));
  layout->addLayout(worktime_buttons(this, rt_, nav_, [this] { refresh(); }));
  // The window grows with what it shows (the signed-in user's lines), never squeezing the
  // buttons over each other.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  layout->addLayout(topic_row);
  layout->addStretch(1);
  layout->addWidget(end, 0, Qt::AlignRight);

  connect(again, &QPushButton::clicked, this, &host_window::sign_in_again);
  connect(users, &QPushButton::clicked, this, [this] {
    SYS_KODY(rt_, nav_, module_code(rt_));
    refresh();
  });
  connect(suppliers, &QPushButton::clicked, this, [this] {
    // The module's supplier table; the register tells the user when there is none.
    open_dst(rt_);
    dostawcy(rt_, nav_, [](runtime& r) { toggle_removed(r); });
  });
  connect(printers, &QPushButton::clicked, this, [this] { ustaw_druk(rt_, printers_); });
  connect(help, &QPushButton::clicked, this,
          [this] { nav_.open_help(ui::cp(topic_->currentData().toString())); });
  connect(end, &QPushButton::clicked, this, [] { QApplication::quit(); });
  refresh();
}

host_window::~host_window() {
  rt_.printing().set_port(nullptr);
}

void host_window::sign_in_again() {
  sign_in(rt_, nav_);
  refresh();
}

namespace {

// The date last picked on a calendar (glob_data), for the host's own line.
QString picked_date(const runtime& rt) {
  date d = rt.vars().date("glob_data");
  return d.empty() ? QString() : QStringLiteral("\nWybrana data: %1").arg(ui::qs(dtoc(d)));
}

}  // namespace

void host_window::refresh() {
  auto& v = rt_.vars();
  if (!user_signed_in(rt_))
    user_->setText(QStringLiteral("Nikt nie jest zalogowany."));
  else
    user_->setText(QStringLiteral("Zalogowany: %1 %2 (%3)\nUprawnienia: %4\nFolder bazowy: %5")
                       .arg(ui::qs(v.text("has_imie")), ui::qs(v.text("has_nazwisko")),
                            ui::qs(v.text("has_user")), ui::qs(v.text("has_status")),
                            ui::qs(v.text("has_folder"))) +
                   picked_date(rt_));
  // More lines about the user: the window grows so that its buttons stay whole.
  if (layout()) layout()->activate();
  if (height() < sizeHint().height()) resize(width(), sizeHint().height());
}

}  // namespace hlv::host
