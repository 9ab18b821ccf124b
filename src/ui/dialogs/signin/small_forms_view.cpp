#include "ui/dialogs/signin/small_forms_view.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/row_grid.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

// The style property takes the character's code as a number: '*' becomes 42 and '#' becomes 35.
// The call replaces any style sheet set on the box before.
void hide_as_stars(QLineEdit* box, char mark) {
  box->setEchoMode(QLineEdit::Password);
  box->setStyleSheet(
      QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(static_cast<int>(mark)));
}

tak_nie_view::tak_nie_view(tak_nie& model, QWidget* parent)
    : maly_form_view(model, parent,
                     {.escape = &tak_nie::cancel, .close_request = &tak_nie::cancel}),
      typed_(new QLineEdit(this)) {
  setMinimumWidth(520);
  auto* label = new QLabel(qs(tak_nie::label()), this);
  label->setWordWrap(true);
  label->setBuddy(typed_);
  hide_as_stars(typed_);
  typed_->setMinimumHeight(touch_height);
  auto* done = new QPushButton(qs(tak_nie::done_caption()), this);
  auto* cancel = new QPushButton(qs(tak_nie::cancel_caption()), this);
  cancel->setAutoDefault(false);
  // Enter in the text box presses this button, so the dialog can be finished from the keyboard.
  done->setDefault(true);
  for (QPushButton* b : {done, cancel}) make_touch_button(b);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(done);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(14);
  layout->addWidget(label);
  layout->addWidget(typed_);
  layout->addLayout(buttons);
  name_controls(this);
  connect(done, &QPushButton::clicked, this, [this] {
    // The text goes to the model only here, so cancelling leaves the model without it.
    model_.set_typed(cp(typed_->text()));
    after(&tak_nie::done);
  });
  connect(cancel, &QPushButton::clicked, this,
          [this] { after(&tak_nie::cancel, QDialog::Rejected); });
  typed_->setFocus();
}

short_info_view::short_info_view(short_info& model, QWidget* parent)
    : maly_form_view(model, parent,
                     {.escape = &short_info::close, .close_request = &short_info::close}) {
  setMinimumWidth(520);
  auto* line = new QLineEdit(qs(model.text()), this);
  line->setReadOnly(true);
  line->setMinimumHeight(touch_height);
  line->setAccessibleName(qs(model.caption()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(line);
  timer_.setSingleShot(true);
  // A coarse timer, Qt's default, may be off by up to 5 percent; a precise one keeps to the
  // millisecond where the system can.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { after(&short_info::close); });
}

// A window can be shown more than once, for example after being minimised; the check on the timer
// keeps a running countdown from starting again.
void short_info_view::showEvent(QShowEvent* e) {
  maly_form_view::showEvent(e);
  // The six seconds run from when the box is seen.
  if (!timer_.isActive()) timer_.start(short_info::timeout_ms);
}

void short_info_view::keyPressEvent(QKeyEvent* e) {
  // Return is the main key and Enter the one on the keypad; Qt tells them apart, so both are
  // tested. Other keys, Escape among them, go to the base class.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    after(&short_info::close);
    return;
  }
  maly_form_view::keyPressEvent(e);
}

hist_zam_view::hist_zam_view(hist_zam& model, QWidget* parent)
    : maly_form_view(model, parent,
                     {.escape = &hist_zam::close, .close_request = &hist_zam::close}) {
  auto* grid = new QTableWidget(static_cast<int>(model.rows().size()),
                                static_cast<int>(model.columns().size()), this);
  make_row_grid(grid);
  grid->setAccessibleName(qs(model.caption()));
  QFontMetrics fm(grid->font());
  int width = 0;
  for (std::size_t c = 0; c < model.columns().size(); ++c) {
    const auto& col = model.columns()[c];
    grid->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(qs(col.heading)));
    int w = fm.horizontalAdvance(QLatin1Char('W')) * col.width;
    grid->setColumnWidth(static_cast<int>(c), w);
    width += w;
  }
  for (std::size_t r = 0; r < model.rows().size(); ++r)
    for (std::size_t c = 0; c < model.rows()[r].size() && c < model.columns().size(); ++c)
      grid->setItem(static_cast<int>(r), static_cast<int>(c),
                    new QTableWidgetItem(qs(model.rows()[r][c])));
  resize(std::min(width + 60, 1000), 420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(grid);
}

}  // namespace hlv::ui
