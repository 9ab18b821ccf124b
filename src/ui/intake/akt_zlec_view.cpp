/*
 * Shows the intake card of an akt_zlec model on two tabs: odometer, choices and the vehicle
 * picture with its marks on one, notes and the customer's signature on the other. Input goes to
 * the model, and a render then brings buttons, marks, page and signature back from it; the notes
 * travel only from the box to the model after start() has filled them. The constructor builds and
 * connects the widgets, and start() must load the texts before the card is used. Saving, printing
 * and the PDF first write the signature picture.
 */
#include "ui/intake/akt_zlec_view.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/intake/intake_report_print.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

// The box is cut down to the bare indicator, so it covers as little of the picture as it can. Its
// fixed size also feeds the placing of marks in render_marks.
ch_graf::ch_graf(QWidget* parent) : QCheckBox(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
  int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  setFixedSize(w, h);
  setChecked(true);
  setAccessibleName(QStringLiteral("Zaznaczenie"));
}

picture_area::picture_area(QWidget* parent) : QWidget(parent) {
  setFixedSize(area_width, area_height);
  // Without tracking, Qt reports moves only while a button is held, and the x and y fields would
  // not follow the mouse.
  setMouseTracking(true);
  setAccessibleName(QStringLiteral("Rysunek pojazdu"));
}

// Runs on every render, so the file is loaded only when its path changes. A picture replaced on
// disk under the same path is not read again, nor is a failed load retried. With no path or an
// unreadable file the pixmap is null, and the model's placeholder is shown, or "Brak rysunku" with
// the file name if it gave none.
void picture_area::show_picture(const vehicle_picture& p) {
  QString file = p.path ? QString::fromStdString(p.path->string()) : QString();
  if (file != loaded_) {
    loaded_ = file;
    pixmap_ = file.isEmpty() ? QPixmap() : QPixmap(file);
  }
  stretched_ = p.stretched;
  placeholder_ = pixmap_.isNull()
                     ? qs(p.placeholder.empty() ? "Brak rysunku " + p.file : p.placeholder)
                     : QString();
  setAccessibleDescription(qs(p.file));
  update();
}

void picture_area::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), qc(picture_background));
  if (!pixmap_.isNull()) {
    if (stretched_)
      p.drawPixmap(rect(), pixmap_);
    else
      p.drawPixmap(0, 0, pixmap_);  // at its own size, cut off at the edges
  } else {
    p.setPen(qc(picture_placeholder));
    // drawRect puts its right and bottom lines one pixel past the rectangle: at width 100 the line
    // would fall on x = 100, outside the widget, so both sides are drawn in by one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
  }
}

void picture_area::mouseMoveEvent(QMouseEvent* e) {
  QPoint pt = e->position().toPoint();
  emit pointer_moved(pt.x(), pt.y());
}

void picture_area::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  QPoint pt = e->position().toPoint();
  // A finger touches down without moving there first, so the position is reported before the tap
  // and the x and y fields show the tapped point.
  emit pointer_moved(pt.x(), pt.y());
  emit tapped(pt.x(), pt.y());
}

namespace {

QLabel* heading(const QString& text, QWidget* parent, int extra = 2) {
  auto* l = new elided_label(text, parent);
  QFont f = l->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + extra);
  l->setFont(f);
  return l;
}

QLineEdit* read_only(QWidget* parent, const QString& name, int width) {
  auto* f = new QLineEdit(parent);
  f->setReadOnly(true);
  f->setFocusPolicy(Qt::NoFocus);
  f->setMaximumWidth(width);
  f->setAccessibleName(name);
  return f;
}

}  // namespace

// No close box: "ZAPISZ", "Koniec pracy" or Escape close the card.
akt_zlec_view::akt_zlec_view(akt_zlec& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::caption_maximize,
                   {.escape = &akt_zlec::end, .close_request = &akt_zlec::end}) {
  resize(1180, 760);

  // A long customer or model name is cut with "...", so the card never grows past the screen.
  auto* header1 = heading(qs(model.header1()), this, 4);
  auto* header2 = heading(qs(model.header2()), this, 1);
  header1->setObjectName(QStringLiteral("header1"));
  header2->setObjectName(QStringLiteral("header2"));

  // Page 1.
  auto* basic = new QWidget;
  auto* left = new QGridLayout;
  left->setVerticalSpacing(10);
  int r = 0;
  left->addWidget(heading(QStringLiteral("PRZYJĘCIE DO SERWISU"), basic), r++, 0, 1, 6);
  auto* odo_label = new QLabel(QStringLiteral("Stan licznika"), basic);
  odometer_ = new QLineEdit(basic);
  take_digits(odometer_, akt_zlec::odometer_digits);
  odometer_->setAlignment(Qt::AlignRight);
  odometer_->setMinimumHeight(touch_height);
  odometer_->setMaximumWidth(230);
  select_whole_on_entry(odometer_);
  odo_label->setBuddy(odometer_);
  left->addWidget(odo_label, r, 0);
  auto* odometer_row = new QHBoxLayout;
  odometer_row->addWidget(odometer_, 1);
  odometer_row->addWidget(new QLabel(QStringLiteral("km"), basic));
  left->addLayout(odometer_row, r++, 1, 1, 5);
  // Whatever puts the text there, typing or an assistive tool: the field's value is its text.
  connect(odometer_, &QLineEdit::textChanged, this, [this](const QString& s) {
    // When the model refuses a text, the field goes back to the text the model holds. That change
    // runs this handler once more, now with the model's own text.
    if (!model_.odometer_edited(cp(s))) odometer_->setText(qs(model_.odometer_text()));
  });

  struct group {
    const char* label;
    std::vector<std::pair<card_toggle, const char*>> buttons;
  };
  const group groups[] = {
      {"Stan paliwa (%)",
       {{card_toggle::fuel_100, "100"},
        {card_toggle::fuel_75, "75"},
        {card_toggle::fuel_50, "50"},
        {card_toggle::fuel_25, "25"},
        {card_toggle::fuel_0, "0"}}},
      {"Jazda próbna",
       {{card_toggle::test_drive_tak, "TAK"}, {card_toggle::test_drive_nie, "NIE"}}},
      {"Mycie pojazdu", {{card_toggle::wash_tak, "TAK"}, {card_toggle::wash_nie, "NIE"}}},
      {"Sprz.wnętrza", {{card_toggle::interior_tak, "TAK"}, {card_toggle::interior_nie, "NIE"}}},
  };
  // The fuel buttons under their caption, the others beside theirs: so the page leaves the
  // picture its room on a screen 1024 pixels wide and fits one 768 pixels high.
  for (const group& g : groups) {
    QString label = QString::fromUtf8(g.label);
    // More than two buttons take a row of their own below the caption. The grid row r is 2 here at
    // first: the fuel caption gets row 2 and its five buttons row 3, then the three TAK/NIE groups
    // get rows 4, 5 and 6, each with its caption in column 0.
    const bool wide = g.buttons.size() > 2;
    left->addWidget(new QLabel(label, basic), wide ? r++ : r, 0, 1, wide ? 6 : 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    left->addLayout(row, r, wide ? 0 : 1, 1, wide ? 6 : 5);
    for (auto [t, caption] : g.buttons) {
      auto* b = new QPushButton(QString::fromUtf8(caption), basic);
      b->setFixedSize(64, touch_height);
      b->setAutoDefault(false);
      // Named by its row: "Jazda próbna TAK", not one of many "TAK".
      b->setAccessibleName(label + QLatin1Char(' ') + b->text());
      b->setProperty("group", label);
      toggles_[t] = b;
      row->addWidget(b);
      // An ordinary variable for the lambda to copy, as not every compiler captures a structured
      // binding.
      card_toggle which = t;
      connect(b, &QPushButton::clicked, this, [this, which] {
        model_.tap(which);
        render();
      });
    }
    row->addStretch(1);
    ++r;
  }
  auto* checklist = new QPushButton(QStringLiteral("Lista kontrolna"), basic);
  auto* next = new QPushButton(QStringLiteral(">>>"), basic);
  for (QPushButton* b : {checklist, next}) {
    make_touch_button(b);
    b->setAutoDefault(false);
  }
  // The empty row takes up the spare height and pushes the two buttons to the bottom of the page.
  left->setRowStretch(r++, 1);
  auto* left_buttons = new QHBoxLayout;
  left_buttons->addWidget(checklist, 1);
  left_buttons->addWidget(next);
  left->addLayout(left_buttons, r, 0, 1, 6);
  left->setColumnStretch(1, 1);
  connect(checklist, &QPushButton::clicked, this, [this] { after(&akt_zlec::checklist); });
  connect(next, &QPushButton::clicked, this, [this] {
    model_.show_page(card_page::notes);
    render();
  });

  picture_ = new picture_area(basic);
  // Moves come in quick succession, so only the two fields are updated, without a full render.
  // They show the position as the model holds it. Both are created further down, which is in time
  // because the lambda reads them only when a signal arrives.
  connect(picture_, &picture_area::pointer_moved, this, [this](int x, int y) {
    model_.pointer_moved(x, y);
    x_->setText(QString::number(model_.pointer_x()));
    y_->setText(QString::number(model_.pointer_y()));
  });
  connect(picture_, &picture_area::tapped, this, [this](int x, int y) {
    model_.tap_picture(x, y);
    render();
  });
  auto* under = new QHBoxLayout;
  x_ = read_only(basic, QStringLiteral("x:"), 64);
  y_ = read_only(basic, QStringLiteral("y:"), 64);
  count_ = read_only(basic, QStringLiteral("Ilość zaznaczeń"), 64);
  auto* clear = new QPushButton(QStringLiteral("C"), basic);
  make_touch_button(clear);
  clear->setMinimumWidth(touch_height);
  clear->setAccessibleName(QStringLiteral("Usuń zaznaczenia"));
  clear->setAutoDefault(false);
  connect(clear, &QPushButton::clicked, this, [this] { after(&akt_zlec::clear_marks); });
  under->addWidget(new QLabel(QStringLiteral("x:"), basic));
  under->addWidget(x_);
  under->addWidget(new QLabel(QStringLiteral("y:"), basic));
  under->addWidget(y_);
  under->addStretch(1);
  under->addWidget(new QLabel(QStringLiteral("Ilość zaznaczeń"), basic));
  under->addWidget(count_);
  under->addWidget(clear);
  auto* right = new QVBoxLayout;
  right->addWidget(picture_);
  right->addLayout(under);
  right->addStretch(1);
  auto* page1 = new QHBoxLayout(basic);
  page1->addLayout(left, 1);
  page1->addLayout(right);

  // Page 2.
  auto* remarks = new QWidget;
  notes_ = new QPlainTextEdit(remarks);
  notes_->setAccessibleName(QStringLiteral("UWAGI"));
  auto* back = new QPushButton(QStringLiteral("<<<"), remarks);
  make_touch_button(back);
  back->setAutoDefault(false);
  // No render follows, as nothing else on the card is drawn from the notes and rewriting the box
  // would disturb the typing.
  connect(notes_, &QPlainTextEdit::textChanged, this,
          [this] { model_.notes_edited(cp(notes_->toPlainText())); });
  connect(back, &QPushButton::clicked, this, [this] {
    model_.show_page(card_page::basic);
    render();
  });
  // The customer signs under the notes, in an area a finger can write in.
  signature_ = new signature_pad(remarks);
  connect(signature_, &signature_pad::stroke_drawn, this, [this](const signature_stroke& s) {
    model_.sign(s);
    render();
  });
  auto* unsign = new QPushButton(QStringLiteral("Wyczyść podpis"), remarks);
  make_touch_button(unsign);
  unsign->setAutoDefault(false);
  connect(unsign, &QPushButton::clicked, this, [this] { after(&akt_zlec::clear_signature); });
  auto* signing = new QHBoxLayout;
  signing->addWidget(signature_);
  signing->addWidget(unsign, 0, Qt::AlignBottom);
  signing->addStretch(1);
  auto* page2 = new QVBoxLayout(remarks);
  page2->addWidget(heading(QStringLiteral("UWAGI"), remarks));
  page2->addWidget(notes_, 1);
  page2->addWidget(new QLabel(QStringLiteral("Podpis klienta"), remarks));
  page2->addLayout(signing);
  page2->addWidget(back, 0, Qt::AlignLeft);

  pages_ = new QTabWidget(this);
  pages_->addTab(basic, QStringLiteral("Informacje podstawowe"));
  pages_->addTab(remarks, QStringLiteral("Uwagi"));
  pages_->setAccessibleName(QStringLiteral("Karta przyjęcia"));
  // Connected after both tabs are in, because adding the first one already emits currentChanged.
  // The comparison ends the circle with render_state: when that switches the tab to the model's
  // page, the model already has the page and nothing more happens.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int i) {
    card_page want = i == 1 ? card_page::notes : card_page::basic;
    if (model_.page() != want) {
      model_.show_page(want);
      render();
    }
  });

  report_ = new QPushButton(QStringLiteral("Wydruk"), this);
  make_touch_button(report_);
  report_->setMinimumWidth(140);
  report_->setAutoDefault(false);
  // Its two choices as tall as a touch button, so that a finger picks the one it meant.
  auto* choices = new QMenu(report_);
  // The padding fills the text line up to the touch height: with a height of 48 and a font 18
  // high, (48 - 18) / 2 gives 15 above and 15 below.
  choices->setStyleSheet(QStringLiteral("QMenu::item { padding: %1px 32px; }")
                             .arg((touch_height - choices->fontMetrics().height()) / 2));
  choices->setMinimumWidth(220);
  choices->addAction(QStringLiteral("Drukuj..."), this, [this] { print_report(); });
  choices->addAction(QStringLiteral("Zapisz PDF"), this, [this] { save_report_pdf(); });
  report_->setMenu(choices);
  auto* save = new QPushButton(QStringLiteral("ZAPISZ"), this);
  auto* end = new QPushButton(QStringLiteral("Koniec pracy"), this);
  for (QPushButton* b : {save, end}) {
    make_touch_button(b);
    b->setMinimumWidth(160);
    b->setAutoDefault(false);
  }
  // The signature goes first, so that the model knows how its writing went before it saves and
  // perhaps closes the card.
  connect(save, &QPushButton::clicked, this, [this] {
    keep_signature();
    after(&akt_zlec::save);
  });
  connect(end, &QPushButton::clicked, this, [this] { after(&akt_zlec::end); });

  // "ZAPISZ" and "Koniec pracy" beside the order's header, where they leave the page its
  // height on a screen 768 pixels high.
  auto* headers = new QVBoxLayout;
  headers->addWidget(header1);
  headers->addWidget(header2);
  auto* top = new QHBoxLayout;
  top->addLayout(headers, 1);
  top->addWidget(report_);
  top->addWidget(save);
  top->addWidget(end);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(top);
  layout->addWidget(pages_, 1);
  name_controls(this);
}

// An unsigned card writes no picture and tells the model nothing. Otherwise the strokes are
// written to the model's signature file and the result is handed to the model.
void akt_zlec_view::keep_signature() {
  if (model_.signature().empty()) return;
  model_.signature_written(write_signature_picture(model_.signature(), model_.signature_file()));
}

// The report is taken from the model after the signature has been written, and the same copy
// serves the printer and the PDF. Cancelling the dialog ends here with nothing printed, though the
// signature picture is already written. The PDF for the exchange is made only after a successful
// print.
void akt_zlec_view::print_report() {
  keep_signature();
  intake_report r = model_.report();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(qs(r.title));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Wydruk przyjęcia"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The card comes back to the front before anything is told over it, so that it does not
  // hide a notice.
  render();
  if (!print_intake_report(r, printer)) {
    model_.print_failed();
  } else if (model_.report_goes_to_exchange()) {
    // What went to paper goes to the office as well.
    model_.report_written(write_intake_report_pdf(r, model_.report_file()), false);
  }
}

// Renders between writing and reporting for the same reason as print_report: the model may put a
// notice over the card.
void akt_zlec_view::save_report_pdf() {
  keep_signature();
  std::string error = write_intake_report_pdf(model_.report(), model_.report_file());
  render();
  model_.report_written(error);
}

void akt_zlec_view::start() {
  odometer_->setText(qs(model_.odometer_text()));
  {
    // Loading the stored notes would otherwise reach the model as an edit by the user.
    QSignalBlocker quiet(notes_);
    notes_->setPlainText(qs(model_.notes()));
  }
  render();
  // The focus comes last, since render_state leaves the odometer's text alone while the field has
  // it.
  odometer_->setFocus();
}

// Copies the model's state into the widgets, writing only where a needless write would disturb the
// user. The window is maximised once per activation, so a user who restores it to a smaller size
// is not overruled by the next render.
void akt_zlec_view::render_state() {
  if (shown_activation_ != model_.activations()) {
    shown_activation_ = model_.activations();
    if (model_.maximize()) showMaximized();
  }
  for (auto& [t, b] : toggles_) show_toggle(b, model_.selected(t));
  picture_->show_picture(model_.picture());
  // While the user is in the field its text stays, since setText would move the cursor in the
  // middle of typing.
  if (odometer_->text() != qs(model_.odometer_text()) && !odometer_->hasFocus())
    odometer_->setText(qs(model_.odometer_text()));
  int page = model_.page() == card_page::notes ? 1 : 0;
  if (pages_->currentIndex() != page) {
    pages_->setCurrentIndex(page);
    // Only a change of page moves the focus and cursor, so a later render leaves the place in the
    // notes where the user had it.
    if (page == 1) {
      notes_->setFocus();
      notes_->moveCursor(QTextCursor::End);
    }
  }
  render_marks();
  signature_->show_signature(model_.signature());
  bring_to_front(this);
}

// Keeps one box for each mark, with box i standing for mark i. Boxes are added and removed at the
// end only, so the index each one captured stays right: going from three marks to one deletes
// boxes 2 and 1 and leaves box 0.
void akt_zlec_view::render_marks() {
  const auto& marks = model_.marks();
  while (marks_.size() > marks.size()) {
    delete marks_.back();
    marks_.pop_back();
  }
  while (marks_.size() < marks.size()) {
    auto* box = new ch_graf(picture_);
    std::size_t index = marks_.size();
    // clicked comes only from the user; toggled would also fire on the setChecked below and send
    // each render back to the model as a tap.
    connect(box, &QCheckBox::clicked, this, [this, index] {
      model_.tap_mark(index);
      render();
    });
    marks_.push_back(box);
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    ch_graf* box = marks_[i];
    // The box size goes into the calculation because move() sets the top left corner, while the
    // style decides how large the indicator is.
    auto [x, y] = akt_zlec::mark_box_origin(marks[i], box->width(), box->height());
    box->move(x, y);
    box->setChecked(marks[i].shown);
    // A mark not shown keeps its hidden box, so the numbering holds. The call is needed for new
    // boxes too: a child added to a visible parent stays hidden until it is shown.
    box->setVisible(marks[i].shown);
    box->setAccessibleName(QStringLiteral("Zaznaczenie %1").arg(i + 1));
  }
  // This is the model's own count and not the number of boxes, which takes in the hidden ones.
  count_->setText(QString::number(model_.mark_count()));
}

}  // namespace hlv::ui
