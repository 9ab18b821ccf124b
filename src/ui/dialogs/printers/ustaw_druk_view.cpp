/*
 * Builds one line of controls for each row of the printer settings and keeps them in step with the
 * model. The vectors ticks_, printers_ and chooses_ run parallel to model_.rows(), and a row's
 * index ties its controls, its handlers and its data together. A tick or a choice changes the
 * model first and the controls are then written back from it. The number and order of the rows
 * must therefore stay fixed while the window is open.
 */
#include "ui/dialogs/printers/ustaw_druk_view.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

ustaw_druk_view::ustaw_druk_view(ustaw_druk_form& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &ustaw_druk_form::cancel, .close_request = &ustaw_druk_form::cancel}),
      save_top_(new QPushButton(qs(ustaw_druk_form::save_caption()), this)),
      save_bottom_(new QPushButton(qs(ustaw_druk_form::save_caption()), this)),
      cancel_(new QPushButton(qs(ustaw_druk_form::cancel_caption()), this)) {
  setMinimumSize(860, 560);
  // A large screen shows more rows at once; fit_to_screen keeps a small one whole.
  const QScreen* where =
      parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  // Takes 85 percent of the free height but at least 700: a height of 1000 gives 850, while 800
  // would give 680 and so becomes 700.
  resize(1000, where ? std::max(700, where->availableGeometry().height() * 85 / 100) : 700);
  auto* inner = new QWidget;
  auto* grid = new QGridLayout(inner);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  // Column 2 holds the printer names and takes the spare width.
  grid->setColumnStretch(2, 1);
  auto* heading = new QLabel(qs(ustaw_druk_form::printer_heading()), inner);
  grid->addWidget(heading, 0, 2);
  QFont group_font = heading->font();
  group_font.setBold(true);
  group_font.setPointSize(group_font.pointSize() + 2);

  int line = 1;
  std::string group;
  const auto& rows = model_.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    if (r.code != group) {
      group = r.code;
      auto* caption = new QLabel(qs(group), inner);
      caption->setFont(group_font);
      grid->addWidget(caption, line++, 0, 1, 4);
    }
    auto* caption = new QLabel(qs(r.caption), inner);
    auto* tick = new QCheckBox(qs(ustaw_druk_form::tick_caption()), inner);
    auto* name = new QLineEdit(inner);
    name->setReadOnly(true);
    // For text set from code too, this cuts a name after 200 characters.
    name->setMaxLength(200);
    name->setMinimumHeight(touch_height);
    name->setAccessibleName(qs(r.code + " " + r.caption));
    auto* choose = new QPushButton(qs(ustaw_druk_form::choose_caption()), inner);
    make_touch_button(tick);
    make_touch_button(choose);
    choose->setMinimumWidth(touch_height);
    choose->setAccessibleName(qs(r.code + " " + r.caption + " ?"));
    tick->setAccessibleName(qs(r.code + " " + r.caption + ": " + ustaw_druk_form::tick_caption()));
    // Buttons in a QDialog are auto-default, so without this Enter could open a printer choice.
    choose->setAutoDefault(false);
    grid->addWidget(caption, line, 0);
    grid->addWidget(tick, line, 1);
    grid->addWidget(name, line, 2);
    grid->addWidget(choose, line, 3);
    ++line;
    // Added once per row, in row order, which render_state() relies on.
    ticks_.push_back(tick);
    printers_.push_back(name);
    chooses_.push_back(choose);
    // i is captured by value, because the handler runs long after the loop has ended.
    connect(tick, &QCheckBox::toggled, this, [this, i](bool on) {
      model_.set_choose_before(i, on);
      render();
    });
    connect(choose, &QPushButton::clicked, this, [this, i] {
      model_.choose(i);
      render();
    });
  }

  auto* scroll = new QScrollArea(this);
  // The scroll area takes ownership of inner, which was made without a parent.
  scroll->setWidget(inner);
  // Lets inner follow the viewport's width, so the name column can stretch; sideways scrolling is
  // off.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(touch_scroll_bar));
  drag_to_scroll(scroll);

  for (QPushButton* b : {save_top_, save_bottom_, cancel_}) {
    make_touch_button(b);
    // Enter must not save or cancel by accident while the focus is in a row.
    b->setAutoDefault(false);
  }
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  top->addWidget(save_top_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(save_bottom_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addLayout(top);
  layout->addWidget(scroll, 1);
  layout->addLayout(bottom);
  for (QPushButton* b : {save_top_, save_bottom_})
    connect(b, &QPushButton::clicked, this, [this] { after(&ustaw_druk_form::save); });
  connect(cancel_, &QPushButton::clicked, this,
          [this] { after(&ustaw_druk_form::cancel, QDialog::Rejected); });
  name_controls(this);
  // Ticks, names and button states are first filled here, after the loop has made the controls.
  render_state();
}

void ustaw_druk_view::render_state() {
  const auto& rows = model_.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // setChecked() would otherwise raise toggled, whose handler writes to the model and asks for
    // another render.
    QSignalBlocker quiet(ticks_[i]);
    ticks_[i]->setChecked(rows[i].choose_before);
    // Whether a printer can be chosen is the row's own decision, so it is asked again on each
    // refresh, after a tick as well.
    chooses_[i]->setEnabled(rows[i].choose_enabled());
    printers_[i]->setText(qs(rows[i].printer));
  }
}

}  // namespace hlv::ui
