/*
 * Shows the two date-driven screens, one with a painted chart and one with three bars. Each date
 * box passes its change to the model through from_qdate() and then asks for a refresh, so the
 * results are computed in the model and only drawn here. The chart reads the model's shapes anew
 * at each paint, whereas the bars hold a copy of width and colour that render_state() hands them.
 * The boxes are filled from the model once, at construction, and after that data flows only from
 * box to model.
 */
#include "ui/dialogs/games/games_view.h"

#include <QCalendarWidget>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {

// An empty date becomes a null QDate, and from_qdate() turns an invalid QDate back into an empty
// date.
QDate to_qdate(date d) {
  return d.empty() ? QDate()
                   : QDate(d.year(), static_cast<int>(d.month()), static_cast<int>(d.day()));
}

date from_qdate(QDate d) {
  return d.isValid()
             ? date(d.year(), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()))
             : date();
}

// A date box in the family's form; the model says which dates count.
QDateEdit* make_date_box(QWidget* parent, date d) {
  auto* box = new QDateEdit(parent);
  box->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
  // Set before the date, so that a date outside these years is brought to the nearest limit.
  box->setDateRange(QDate(1400, 1, 1), QDate(2100, 12, 31));
  box->setCalendarPopup(true);
  box->setMinimumHeight(touch_height);
  box->setMinimumWidth(180);
  // setDate() ignores an invalid QDate, so for an empty date the box keeps Qt's own starting
  // value. Nothing is connected to the box yet, so this does not reach the model.
  box->setDate(to_qdate(d));
  return box;
}

QWidget* chip(QWidget* parent, rgb_color c) {
  auto* w = new QWidget(parent);
  w->setFixedSize(22, 22);
  // A plain QWidget paints its palette's Window colour only with this switched on.
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, qc(c));
  w->setPalette(p);
  return w;
}

QPushButton* back_button(QWidget* parent, const std::string& caption) {
  auto* b = new QPushButton(qs(caption), parent);
  make_touch_button(b);
  // Lets Enter press the button as the dialog's default.
  b->setDefault(true);
  return b;
}

}  // namespace

// Keeps a reference to the model, which must outlive the chart.
bio_chart::bio_chart(const games1& model, QWidget* parent) : QWidget(parent), model_(model) {
  setMinimumSize(chart_width / 2, chart_height / 2);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAccessibleName(QStringLiteral("Wykres biorytmów"));
}

void bio_chart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // The tightest of the two ratios wins, and 1.0 caps it, so the chart shrinks evenly but never
  // grows. With half the chart's width and its full height the scale is 0.5, and the drawing fills
  // the upper half of the area.
  double scale = std::min({1.0, static_cast<double>(width()) / chart_width,
                           static_cast<double>(height()) / chart_height});
  // At full size the shapes fall on whole pixels and need neither smoothing nor a transform.
  if (scale < 1.0) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
  }
  // An outline would make each shape one pixel wider and higher than its given size.
  p.setPen(Qt::NoPen);
  // Drawn in the model's order, so a later shape covers an earlier one where they meet.
  for (const chart_shape& s : model_.shapes()) {
    p.setBrush(qc(s.colour));
    QRect r(s.left, s.top, s.width, s.height);
    if (s.shape == chart_shape::kind::dot)
      p.drawEllipse(r);
    else
      p.drawRect(r);
  }
}

affinity_bar::affinity_bar(QWidget* parent) : QWidget(parent) {
  setMinimumSize(games2::full_bar / 2, 26);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Only stores the values; update() queues the repaint that draws them.
void affinity_bar::set(int width, rgb_color colour) {
  width_ = width;
  colour_ = colour;
  update();
}

void affinity_bar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A window narrower than the full bar shows every bar in the same proportion.
  double scale = std::min(1.0, static_cast<double>(width()) / games2::full_bar);
  // If the widget has half the width of full_bar, a bar of full_bar pixels fills it exactly and
  // one of half that fills half, so the bars stay comparable.
  p.fillRect(QRectF(0, 0, width_ * scale, height()), qc(colour_));
}

games1_view::games1_view(games1& model, QWidget* parent)
    : maly_form_view(model, parent, {.escape = &games1::powrot, .close_request = &games1::powrot}),
      birth_(make_date_box(this, model.birth())),
      day_(make_date_box(this, model.day())),
      chart_(new bio_chart(model, this)) {
  auto* legend = new QVBoxLayout;
  legend->setSpacing(6);
  for (const auto& c : bio_cycles) {
    auto* row = new QHBoxLayout;
    row->addWidget(chip(this, c.colour));
    row->addWidget(new QLabel(qs(c.caption), this));
    row->addStretch(1);
    legend->addLayout(row);
  }
  auto* dates = new QFormLayout;
  // Keeps the date boxes at their own width instead of stretching them across the window.
  dates->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  dates->addRow(qs(games1::birth_label()), birth_);
  dates->addRow(qs(games1::day_label()), day_);
  auto* back = back_button(this, games1::back_caption());
  auto* top = new QHBoxLayout;
  top->addLayout(legend);
  top->addSpacing(24);
  top->addLayout(dates);
  top->addStretch(1);
  top->addWidget(back, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 10, 6, 6);
  layout->addLayout(top);
  layout->addWidget(chart_, 1);
  name_controls(this);
  // The model must take the date before the refresh, because the chart draws whatever shapes()
  // gives when it paints.
  connect(birth_, &QDateEdit::dateChanged, this, [this](QDate d) {
    model_.set_birth(from_qdate(d));
    render();
  });
  connect(day_, &QDateEdit::dateChanged, this, [this](QDate d) {
    model_.set_day(from_qdate(d));
    render();
  });
  connect(back, &QPushButton::clicked, this, [this] { after(&games1::powrot); });
  resize(sizeHint());
}

// The chart is the only part that follows the model; the date boxes already show what the user
// entered.
void games1_view::render_state() {
  chart_->update();
}

games2_view::games2_view(games2& model, QWidget* parent)
    : maly_form_view(model, parent, {.escape = &games2::powrot, .close_request = &games2::powrot}),
      first_(make_date_box(this, model.first())),
      second_(make_date_box(this, model.second())) {
  auto* dates = new QFormLayout;
  dates->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  dates->addRow(qs(games2::first_label()), first_);
  dates->addRow(qs(games2::second_label()), second_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(6);
  layout->addLayout(dates);
  // The percentage is right-aligned in three characters: a font of even widths keeps it so.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setBold(true);
  // The system's fixed font brings its own size, so the window's size is put in its place.
  fixed.setPointSize(font().pointSize());
  for (int i = 0; i < 3; ++i) {
    labels_[i] = new QLabel(this);
    labels_[i]->setFont(fixed);
    bars_[i] = new affinity_bar(this);
    // The note is read once and is not refreshed when a date changes, unlike the label and the
    // bar.
    auto* note = new QLabel(qs(model.bars()[static_cast<std::size_t>(i)].note), this);
    note->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(labels_[i]);
    layout->addWidget(bars_[i]);
    layout->addWidget(note);
  }
  auto* back = back_button(this, games2::back_caption());
  layout->addSpacing(8);
  layout->addWidget(back, 0, Qt::AlignRight);
  name_controls(this);
  connect(first_, &QDateEdit::dateChanged, this, [this](QDate d) {
    model_.set_first(from_qdate(d));
    render();
  });
  connect(second_, &QDateEdit::dateChanged, this, [this](QDate d) {
    model_.set_second(from_qdate(d));
    render();
  });
  connect(back, &QPushButton::clicked, this, [this] { after(&games2::powrot); });
  // Comes after the loop, since labels_ and bars_ hold no valid pointers before it, and before the
  // resize, so that the height takes the label texts into account.
  render_state();
  // The side margins take 16 + 16 = 32 of the extra 40 pixels, which leaves the bars full_bar + 8
  // and so room for their full scale.
  resize(games2::full_bar + 40, sizeHint().height());
}

// Also renames the controls for screen readers, since the label's text changes with the dates.
void games2_view::render_state() {
  for (int i = 0; i < 3; ++i) {
    const auto& b = model_.bars()[static_cast<std::size_t>(i)];
    labels_[i]->setText(qs(b.label));
    labels_[i]->setAccessibleName(qs(b.label));
    bars_[i]->set(b.width, b.colour);
    bars_[i]->setAccessibleName(qs(b.label));
  }
}

}  // namespace hlv::ui
