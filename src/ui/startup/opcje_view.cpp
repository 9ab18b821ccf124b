/*
 * Builds the options screen in its constructor and keeps the model in step with it from then on.
 * Text fields are filled from the model before their signals are connected; afterwards each change
 * goes straight to the model, and a refused code is replaced by the model's own. After a tick of
 * the FTP or share box the boxes are drawn again from the model. The connection test reports
 * through a callback the model holds, which writes to the status label. Saving therefore needs no
 * gathering of fields.
 */
#include "ui/startup/opcje_view.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {

// The limit holds for typed, pasted and set text alike: QLineEdit cuts what goes beyond width
// characters.
QLineEdit* text_field(QWidget* parent, std::size_t width) {
  auto* f = new QLineEdit(parent);
  f->setMaxLength(static_cast<int>(width));
  return f;
}

// Right-button clicks count as clicks too.
class any_button : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // QPushButton answers the left button only, so a right release inside the button emits clicked()
  // itself. A release outside it counts for nothing, as with the left button.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton && rect().contains(e->position().toPoint())) {
      emit clicked();
      return;
    }
    QPushButton::mouseReleaseEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Returning here leaves the event accepted. The base class would ignore a right press, which
    // would then pass to the parent, and the matching release would not come to this button.
    if (e->button() == Qt::RightButton) return;
    QPushButton::mousePressEvent(e);
  }
};

}  // namespace

// No control box: the screen closes by "Zapisz", "Rezygnacja" or Escape; Escape and
// "Rezygnacja" leave everything as it was loaded.
opcje_view::opcje_view(opcje& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::caption_only,
                   {.escape = &opcje::cancel, .close_request = &opcje::cancel}) {
  const opcje_texts& t = opcje::texts();
  resize(1220, 740);  // no larger than the screen: the kit fits it on a 1024 x 768 one

  // The advisors.
  auto* advisors = new QGroupBox(qs(t.advisors_heading), this);
  advisors->setAccessibleName(qs(t.advisors_heading));
  auto* grid = new QGridLayout(advisors);
  grid->setVerticalSpacing(4);
  for (int c = 0; c < 4; ++c) {
    auto* h = new QLabel(qs(t.columns[static_cast<std::size_t>(c)]), advisors);
    QFont f = h->font();
    f.setBold(true);
    h->setFont(f);
    grid->addWidget(h, 0, c + 1);
  }
  // Advisors are counted from 1, as the model counts them, while rows_ starts at 0. In the grid,
  // row 0 holds the headings and column 0 the numbers, so field c of advisor n sits at row n,
  // column c + 1.
  for (int n = 1; n <= opcje::rows; ++n) {
    grid->addWidget(new QLabel(QStringLiteral("%1.").arg(n), advisors), n, 0);
    auto& row = rows_[static_cast<std::size_t>(n - 1)];
    for (int c = 0; c < 4; ++c) {
      // Columns 0 and 1 are the names, limited in length; columns 2 and 3 are the codes, limited
      // to digits below.
      QLineEdit* f = c < 2 ? text_field(advisors, opcje::name_width) : new QLineEdit(advisors);
      if (c < 2) f->setMinimumWidth(120);
      if (c >= 2) {
        take_digits(f, opcje::code_digits);
        f->setAlignment(Qt::AlignRight);
        f->setFixedWidth(76);
        // A code field showing 0 is typed over, not appended to.
        select_whole_on_entry(f);
      }
      f->setAccessibleName(qs(t.columns[static_cast<std::size_t>(c)]) +
                           QStringLiteral(" %1.").arg(n));
      row[static_cast<std::size_t>(c)] = f;
      grid->addWidget(f, n, c + 1);
    }
    // The model follows every change of a field's text (typed, pasted or set by an
    // assistive tool): what a field shows is what is saved.
    row[0]->setText(qs(model.first_name(n)));
    row[1]->setText(qs(model.last_name(n)));
    row[2]->setText(qs(model.code_text(n, opcje::code::employee)));
    row[3]->setText(qs(model.code_text(n, opcje::code::advisor)));
    // Connected only after the four fields are filled, so that showing the loaded values does not
    // call the model's setters.
    connect(row[0], &QLineEdit::textChanged, this,
            [this, n](const QString& s) { model_.set_first_name(n, cp(s)); });
    connect(row[1], &QLineEdit::textChanged, this,
            [this, n](const QString& s) { model_.set_last_name(n, cp(s)); });
    for (auto [c, which] : {std::pair{2, opcje::code::employee}, {3, opcje::code::advisor}}) {
      QLineEdit* f = row[static_cast<std::size_t>(c)];
      // When the model refuses a code, the field goes back to the code the model holds. That
      // setText() fires textChanged once more with the model's own text; the exchange ends there,
      // because setting an equal text emits nothing.
      connect(f, &QLineEdit::textChanged, this, [this, f, n, which](const QString& s) {
        if (!model_.set_code(n, which, cp(s))) f->setText(qs(model_.code_text(n, which)));
      });
    }
  }

  // The connection.
  auto* connection = new QGroupBox(qs(t.connection_heading), this);
  connection->setAccessibleName(qs(t.connection_heading));
  auto* form = new QFormLayout(connection);
  server_ = text_field(connection, opcje::text_width);
  user_ = text_field(connection, opcje::text_width);
  password_ = text_field(connection, opcje::text_width);
  password_->setEchoMode(QLineEdit::Password);
  // Shown as "*" by the application style (touch.cpp).
  server_folder_ = text_field(connection, opcje::text_width);
  share_folder_ = text_field(connection, opcje::text_width);
  // The status from its start, wrapped when it is long.
  status_ = new QLabel(connection);
  status_->setWordWrap(true);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  status_->setFrameShape(QFrame::StyledPanel);
  // Room for two lines even while the status is short, so that a message of two lines does not
  // push the rows below. With a line spacing of 16 pixels this is 2 * 16 + 8 = 40.
  status_->setMinimumHeight(2 * status_->fontMetrics().lineSpacing() + 8);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ftp_ = new QCheckBox(qs(t.ftp_on), connection);
  share_ = new QCheckBox(qs(t.share_on), connection);
  auto* test = new any_button(qs(t.test), connection);
  make_touch_button(test);
  test->setAutoDefault(false);
  form->addRow(qs(t.server), server_);
  form->addRow(qs(t.user), user_);
  form->addRow(qs(t.password), password_);
  form->addRow(qs(t.server_folder), server_folder_);
  form->addRow(QString(), ftp_);
  form->addRow(qs(t.share_folder), share_folder_);
  form->addRow(QString(), share_);
  form->addRow(qs(t.status), status_);
  form->addRow(QString(), test);
  server_->setText(qs(model.server()));
  user_->setText(qs(model.user()));
  password_->setText(qs(model.password()));
  server_folder_->setText(qs(model.server_folder()));
  share_folder_->setText(qs(model.share_folder()));
  status_->setText(qs(model.status()));
  connect(server_, &QLineEdit::textChanged, this,
          [this](const QString& s) { model_.set_server(cp(s)); });
  connect(user_, &QLineEdit::textChanged, this,
          [this](const QString& s) { model_.set_user(cp(s)); });
  connect(password_, &QLineEdit::textChanged, this,
          [this](const QString& s) { model_.set_password(cp(s)); });
  connect(server_folder_, &QLineEdit::textChanged, this,
          [this](const QString& s) { model_.set_server_folder(cp(s)); });
  connect(share_folder_, &QLineEdit::textChanged, this,
          [this](const QString& s) { model_.set_share_folder(cp(s)); });
  // Uses clicked, not toggled: setChecked() in render_state() does not emit clicked, so drawing
  // the boxes cannot call the model back. The render() after each tick makes both boxes show what
  // the model made of it, even where that differs from the click.
  connect(ftp_, &QCheckBox::clicked, this, [this](bool on) {
    model_.tick_ftp(on);
    render();
  });
  connect(share_, &QCheckBox::clicked, this, [this](bool on) {
    model_.tick_share(on);
    render();
  });
  // The model keeps this callback and it captures the window, so the destructor has to replace it
  // with an empty one.
  model_.before_blocking([this](const std::string& s) {
    status_->setText(qs(s));
    // The test blocks on the server next: show the status now.
    paint_before_blocking(status_);
  });
  connect(test, &QPushButton::clicked, this, [this] { model_.test_connection(); });

  full_ = new QCheckBox(qs(t.full_screen), this);
  connect(full_, &QCheckBox::clicked, this, [this](bool on) { model_.tick_full_screen(on); });
  auto* save = new QPushButton(qs(t.save), this);
  auto* cancel = new QPushButton(qs(t.cancel), this);
  for (QPushButton* b : {save, cancel}) {
    make_touch_button(b);
    // With auto-default off, Enter pressed in a field does not save or cancel by accident.
    b->setAutoDefault(false);
  }
  connect(save, &QPushButton::clicked, this, [this] { after(&opcje::save); });
  connect(cancel, &QPushButton::clicked, this,
          [this] { after(&opcje::cancel, QDialog::Rejected); });

  auto* sections = new QHBoxLayout;
  sections->addWidget(advisors, 3);
  sections->addWidget(connection, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(full_);
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sections, 1);
  layout->addLayout(buttons);
  name_controls(this);
  // Comes after name_controls(), so that the form's own labels are the names these fields end up
  // with. The cast skips a field whose row has no text label.
  for (QWidget* f : std::initializer_list<QWidget*>{server_, user_, password_, server_folder_,
                                                    share_folder_, status_})
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(f)))
      f->setAccessibleName(label->text());
  // The check boxes have had no state so far; unlike the text fields, they get it here, once all
  // three exist.
  render_state();
  rows_[0][0]->setFocus();
}

// n must lie between 1 and opcje::rows, since n - 1 indexes the array directly: name_field(3,
// true) returns rows_[2][1].
QLineEdit* opcje_view::name_field(int n, bool last) const {
  return rows_[static_cast<std::size_t>(n - 1)][last ? 1 : 0];
}

// The same range of n applies. Whatever is not the employee code selects column 3: code_field(2,
// opcje::code::advisor) returns rows_[1][3].
QLineEdit* opcje_view::code_field(int n, opcje::code which) const {
  return rows_[static_cast<std::size_t>(n - 1)][which == opcje::code::employee ? 2 : 3];
}

// Draws the check boxes alone. The text fields already agree with the model through their own
// signals, and the status label is written by the callback.
void opcje_view::render_state() {
  ftp_->setChecked(model_.ftp_on());
  share_->setChecked(model_.share_on());
  full_->setChecked(model_.full_screen());
}

}  // namespace hlv::ui
