#include "ui/dialogs/schedule/graf_dnia_view.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {

// Ties the radio buttons to the day kinds by position: button i means kind_order[i] when it is
// captioned, read and checked. The array needs an entry for each element of kinds_, so a new kind
// means changing both.
constexpr graf_dnia::day_kind kind_order[] = {
    graf_dnia::day_kind::holiday, graf_dnia::day_kind::day_off, graf_dnia::day_kind::working};

}  // namespace

graf_dnia_view::graf_dnia_view(graf_dnia& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::caption_only,
                   {.escape = &graf_dnia::cancel, .close_request = &graf_dnia::cancel}),
      day_(new QLabel(this)),
      from_(new QLineEdit(this)),
      to_(new QLineEdit(this)),
      count_(new QSpinBox(this)),
      save_(new QPushButton(qs(graf_dnia::save_caption()), this)) {
  QFont big = day_->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 3);
  day_->setFont(big);

  auto* kind_box = new QGroupBox(this);
  auto* kind_row = new QHBoxLayout(kind_box);
  auto* group = new QButtonGroup(this);
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    kinds_[i] = new QRadioButton(qs(graf_dnia::kind_caption(kind_order[i])), kind_box);
    kinds_[i]->setMinimumHeight(touch_height);
    group->addButton(kinds_[i]);
    kind_row->addWidget(kinds_[i]);
  }
  kind_box->setAccessibleName(QStringLiteral("Rodzaj dnia"));

  auto* from_label = new QLabel(qs(graf_dnia::from_label()), this);
  auto* to_label = new QLabel(qs(graf_dnia::to_label()), this);
  from_label->setBuddy(from_);
  to_label->setBuddy(to_);
  for (QLineEdit* box : {from_, to_}) {
    // The mask takes digits only, keeps the colon in place and shows each empty position as "_".
    box->setInputMask(QStringLiteral("99:99;_"));
    box->setMinimumHeight(touch_height);
    box->setMaximumWidth(140);
    select_whole_on_entry(box);
  }
  auto* count_label = new QLabel(qs(graf_dnia::count_label()), this);
  count_label->setBuddy(count_);
  // The range is set before render_state puts the count in, because the spin box pulls a value
  // outside its range to the nearest end.
  count_->setRange(graf_dnia::count_min, graf_dnia::count_max);
  count_->setMinimumHeight(touch_height);
  count_->setMinimumWidth(140);
  // Arrows a finger can hit.
  count_->setStyleSheet(
      QStringLiteral("QSpinBox::up-button, QSpinBox::down-button { width: 40px; height: 26px; }"));
  auto* days_label = new QLabel(qs(graf_dnia::days_label()), this);

  auto* only = new QLabel(qs(graf_dnia::only_label()), this);
  auto* week = new QGridLayout;
  for (int wd = 0; wd < 7; ++wd) {
    weekdays_[static_cast<std::size_t>(wd)] =
        new QCheckBox(qs(graf_dnia::weekday_caption(wd)), this);
    make_touch_button(weekdays_[static_cast<std::size_t>(wd)]);
    // Four days go on the first row and three on the second: day 5 lands in row 1, column 1.
    week->addWidget(weekdays_[static_cast<std::size_t>(wd)], wd / 4, wd % 4);
  }
  make_touch_button(save_);
  save_->setAutoDefault(false);

  auto* hours = new QGridLayout;
  hours->addWidget(from_label, 0, 0);
  hours->addWidget(from_, 0, 1);
  hours->addWidget(to_label, 0, 2);
  hours->addWidget(to_, 0, 3);
  hours->setColumnStretch(4, 1);
  auto* count_row = new QHBoxLayout;
  count_row->addWidget(count_label);
  count_row->addWidget(count_);
  count_row->addWidget(days_label);
  count_row->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(20, 14, 20, 20);
  body->setSpacing(12);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_strip(this, model.caption()));
  layout->addLayout(body);
  body->addWidget(day_);
  body->addWidget(kind_box);
  body->addLayout(hours);
  body->addLayout(count_row);
  body->addWidget(only);
  body->addLayout(week);
  body->addLayout(buttons);
  name_controls(this);

  connect(save_, &QPushButton::clicked, this, [this] {
    take_state();
    after(&graf_dnia::save);
  });
  // This has to come last, since it uses every radio button and tick box made above.
  render_state();
}

// If no radio button is checked, the model keeps the kind it had; the other fields are always
// overwritten.
void graf_dnia_view::take_state() {
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i]->isChecked()) model_.set_kind(kind_order[i]);
  // displayText() keeps the blanks of the mask, so a box with only an 8 typed gives "8_:__".
  // text() would drop the blanks and give "8:", losing the positions of the digits.
  model_.set_from(cp(from_->displayText()));
  model_.set_to(cp(to_->displayText()));
  model_.set_count(count_->value());
  for (int wd = 0; wd < 7; ++wd)
    model_.set_weekday(wd, weekdays_[static_cast<std::size_t>(wd)]->isChecked());
}

void graf_dnia_view::render_state() {
  day_->setText(qs(model_.day_label()));
  // The checked button of an exclusive group can't be unchecked directly; checking the matching
  // one clears it. If the model's kind matched none of the three, the old mark would stay.
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    kinds_[i]->setChecked(model_.kind() == kind_order[i]);
  from_->setText(qs(model_.from()));
  to_->setText(qs(model_.to()));
  count_->setValue(model_.count());
  for (int wd = 0; wd < 7; ++wd)
    weekdays_[static_cast<std::size_t>(wd)]->setChecked(model_.weekday(wd));
}

}  // namespace hlv::ui
