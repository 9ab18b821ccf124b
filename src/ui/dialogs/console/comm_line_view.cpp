#include "ui/dialogs/console/comm_line_view.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {

// The log as the model keeps it (a carriage return before each line), one line a line.
QString log_text(const std::string& log) {
  QString t = qs(log);
  if (t.startsWith(QLatin1Char('\r'))) t.remove(0, 1);
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

void show_log(QPlainTextEdit* box, const std::string& log) {
  QString t = log_text(log);
  if (box->toPlainText() == t) return;
  box->setPlainText(t);
  box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
}

// Commands read best in a font of even widths, as large as the screen's other text.
QFont command_font(const QWidget* w) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSize(w->font().pointSize());
  return f;
}

QPlainTextEdit* make_log(QWidget* parent) {
  auto* log = new QPlainTextEdit(parent);
  log->setReadOnly(true);
  log->setFont(command_font(parent));
  log->setAccessibleName(QStringLiteral("Wykonane polecenia"));
  log->setFocusPolicy(Qt::ClickFocus);
  return log;
}

// The command box above the log, "Wykonaj" and "Koniec" beside it.
template <class Box>
void lay_out(QWidget* w, Box* command, QPlainTextEdit* log, QPushButton* run, QPushButton* end) {
  auto* label = new QLabel(QStringLiteral("Polecenie:"), w);
  label->setBuddy(command);
  command->setMinimumHeight(touch_height);
  command->setFont(command_font(w));
  for (QPushButton* b : {run, end}) make_touch_button(b);
  // Enter in the command box presses "Wykonaj".
  run->setDefault(true);
  end->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(command, 1);
  row->addWidget(run);
  row->addWidget(end);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(10);
  layout->addWidget(label);
  layout->addLayout(row);
  layout->addWidget(log, 1);
  name_controls(w);
}

void centre(QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  QRect frame = w->frameGeometry();
  frame.moveCenter(s->availableGeometry().center());
  w->move(frame.topLeft());
}

}  // namespace

com_line_view::com_line_view(com_line& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &com_line::koniec, .close_request = &com_line::koniec}),
      command_(new QComboBox(this)),
      log_(make_log(this)) {
  resize(900, 560);
  command_->setEditable(true);
  command_->setInsertPolicy(QComboBox::NoInsert);
  command_->setMaxVisibleItems(12);
  auto* run_button = new QPushButton(qs(console_base::run_caption()), this);
  auto* end = new QPushButton(qs(console_base::end_caption()), this);
  lay_out(this, command_, log_, run_button, end);
  command_->setAccessibleName(QStringLiteral("Polecenie"));
  connect(run_button, &QPushButton::clicked, this, &com_line_view::run);
  connect(end, &QPushButton::clicked, this, [this] { after(&com_line::koniec); });
  render_state();
  command_->setFocus();
}

void com_line_view::showEvent(QShowEvent* e) {
  model_dialog::showEvent(e);
  centre(this);
}

void com_line_view::run() {
  model_.set_command(cp(command_->currentText()));
  after(&com_line::wykonaj);
  if (model_.closed()) return;
  // The line stays in the box, selected, so that typing replaces it and Enter runs it again.
  command_->setFocus();
  command_->lineEdit()->selectAll();
}

void com_line_view::render_state() {
  QString text = command_->currentText();
  std::vector<std::string> lines = model_.history();
  if (command_->count() != static_cast<int>(lines.size())) {
    QSignalBlocker hold(command_);
    command_->clear();
    for (const auto& l : lines) {
      command_->addItem(qs(l));
      // Lines of the list a finger can pick.
      command_->setItemData(command_->count() - 1, QSize(0, touch_height - 12), Qt::SizeHintRole);
    }
    command_->setCurrentIndex(-1);
    command_->setEditText(text);
  }
  show_log(log_, model_.log());
}

comm_line_view::comm_line_view(comm_lib::comm_line& model, QWidget* parent)
    : maly_form_view(
          model, parent,
          {.escape = &comm_lib::comm_line::koniec, .close_request = &comm_lib::comm_line::koniec}),
      command_(new QLineEdit(this)),
      log_(make_log(this)) {
  resize(760, 420);
  auto* run_button = new QPushButton(qs(console_base::run_caption()), this);
  auto* end = new QPushButton(qs(console_base::end_caption()), this);
  lay_out(this, command_, log_, run_button, end);
  connect(run_button, &QPushButton::clicked, this, &comm_line_view::run);
  connect(end, &QPushButton::clicked, this, [this] { after(&comm_lib::comm_line::koniec); });
  command_->setFocus();
}

void comm_line_view::start() {
  model_.open();
  render();
  if (model_.closed()) return;
  // Back from the phrase: typing goes to the command box at once.
  activateWindow();
  command_->setFocus();
}

void comm_line_view::run() {
  model_.set_command(cp(command_->text()));
  after(&comm_lib::comm_line::wykonaj);
  if (model_.closed()) return;
  command_->setFocus();
  command_->selectAll();
}

void comm_line_view::render_state() {
  show_log(log_, model_.log());
}

}  // namespace hlv::ui
