/*
 * Answers the program's requests for messages, notices, a folder and the main window with Qt
 * widgets. show_message() turns a button set into captions, roles and answers, runs a modal box
 * and maps the button pressed, or the timeout, back to an answer. Notices share one label:
 * show_notice() places and paints it, sets its timer and puts an event filter on the application,
 * and clear_notice() undoes this, whether the timer, a key, a click or a caller asks for it.
 */
#include "ui/program/qt_port.h"

#include <algorithm>

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/screen.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {

struct button_def {
  const char* caption;
  QMessageBox::ButtonRole role;
  answer result;
};

// The order of the buttons matters to show_message(): the default button is given by its place,
// counted from 1, and the last one is what Escape answers. For yes_no, 2 makes "Nie" the default,
// and Escape answers no.
std::vector<button_def> buttons_of(buttons b) {
  switch (b) {
    case buttons::ok:
      return {{"OK", QMessageBox::AcceptRole, answer::ok}};
    case buttons::ok_cancel:
      return {{"OK", QMessageBox::AcceptRole, answer::ok},
              {"Anuluj", QMessageBox::RejectRole, answer::cancel}};
    case buttons::yes_no:
      return {{"Tak", QMessageBox::YesRole, answer::yes}, {"Nie", QMessageBox::NoRole, answer::no}};
    case buttons::yes_no_cancel:
      return {{"Tak", QMessageBox::YesRole, answer::yes},
              {"Nie", QMessageBox::NoRole, answer::no},
              {"Anuluj", QMessageBox::RejectRole, answer::cancel}};
    case buttons::retry_cancel:
      return {{"Ponów", QMessageBox::AcceptRole, answer::retry},
              {"Anuluj", QMessageBox::RejectRole, answer::cancel}};
    case buttons::abort_retry_ignore:
      return {{"Przerwij", QMessageBox::RejectRole, answer::abort},
              {"Ponów", QMessageBox::AcceptRole, answer::retry},
              {"Ignoruj", QMessageBox::AcceptRole, answer::ignore}};
  }
  return {{"OK", QMessageBox::AcceptRole, answer::ok}};
}

QMessageBox::Icon icon_of(icon i) {
  switch (i) {
    case icon::information:
      return QMessageBox::Information;
    case icon::exclamation:
      return QMessageBox::Warning;
    case icon::question:
      return QMessageBox::Question;
    case icon::stop:
      return QMessageBox::Critical;
    case icon::none:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// The label has no parent, being a top-level window of its own, so the destructor has to delete
// it.
qt_port::qt_port(main_window* window) : window_(window), notice_(new QLabel) {
  notice_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
  notice_->setAttribute(Qt::WA_ShowWithoutActivating);
  notice_->setFocusPolicy(Qt::NoFocus);
  notice_->setMargin(14);
  notice_->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; }")
          .arg(qc(notice_background).name(), qc(notice_text).name(), qc(notice_frame).name()));
  notice_timer_.setSingleShot(true);
  connect(&notice_timer_, &QTimer::timeout, this, &qt_port::clear_notice);
}

qt_port::~qt_port() {
  // The filter reads notice_, so it goes before the label does.
  qApp->removeEventFilter(this);
  delete notice_;
}

// May be null when no window is active and the port was made without a main window; the box or
// dialog then opens without a parent.
QWidget* qt_port::parent_window() const {
  if (QWidget* w = current_window()) return w;
  return window_;
}

answer qt_port::show_message(const message& m) {
  QMessageBox box(parent_window());
  box.setWindowTitle(qs(m.title));
  // The family's texts break lines with CR as often as with CR LF or LF.
  QString text = qs(m.text);
  // CR LF has to go first: were single CRs replaced before it, each CR LF would become two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box.setText(text);
  box.setIcon(icon_of(m.icon));
  box.setAccessibleName(qs(m.title));
  box.setAccessibleDescription(qs(m.text));
  std::vector<std::pair<QPushButton*, answer>> made;
  for (const auto& def : buttons_of(m.buttons)) {
    QPushButton* b = box.addButton(QString::fromUtf8(def.caption), def.role);
    make_touch_button(b);
    made.emplace_back(b, def.result);
  }
  // Turns the place counted from 1 into an index: 0 and 1 both give the first button, 2 the
  // second. A place beyond the last button sets no default here.
  std::size_t def = static_cast<std::size_t>(std::max(1, m.default_button)) - 1;
  if (def < made.size()) box.setDefaultButton(made[def].first);
  // Escape answers as the last button does (Anuluj, Nie), or OK where that is all there is.
  box.setEscapeButton(made.back().first);

  bool timed_out = false;
  QTimer timer;
  // With a time of zero or less the box waits for the user without limit. Otherwise done() ends
  // exec() from the timer, and the flag tells this end from a button's.
  if (m.timeout_ms > 0) {
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &box, [&] {
      timed_out = true;
      box.done(-1);
    });
    timer.start(m.timeout_ms);
  }
  box.exec();
  if (timed_out) return answer::timeout;
  for (const auto& [b, a] : made)
    if (box.clickedButton() == b) return a;
  return made.back().second;
}

void qt_port::show_notice(const notice& n) {
  notice_->setText(qs(n.text));
  notice_->setAccessibleName(qs(n.text));
  QWidget* over = parent_window();
  QRect area = over ? over->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
  // One line where it fits over the window; a longer text breaks into lines of the window's
  // width rather than being cut (a top-level window's adjustSize would stop at two thirds of
  // the screen).
  notice_->setWordWrap(false);
  QSize size = notice_->sizeHint();
  // Leaves 20 pixels on either side, but never goes below 200: over a window 500 wide the text
  // gets 460. When it is wider than that, the height is worked out again for the wrapped text.
  int room = std::max(200, area.width() - 40);
  if (size.width() > room) {
    notice_->setWordWrap(true);
    size = QSize(room, notice_->heightForWidth(room));
  }
  notice_->resize(size);
  notice_->move(area.center() - QPoint(notice_->width() / 2, notice_->height() / 2));
  notice_->show();
  notice_->raise();
  // Installing the filter again while a notice is still up does not double it, so one removal in
  // clear_notice() is enough.
  qApp->installEventFilter(this);
  // Callers go on with blocking work right away: paint the notice now.
  paint_before_blocking(notice_);
  // Stopping the timer matters when a notice without a time replaces one that had it: the old
  // timer would take the new notice away. Such a notice does not hold the caller, even with `wait`
  // set.
  if (n.timeout_ms > 0)
    notice_timer_.start(n.timeout_ms);
  else
    notice_timer_.stop();
  // A waiting notice holds the caller until its time is up or a key or click removes it.
  if (n.wait && n.timeout_ms > 0)
    while (notice_->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Hiding the label is also what ends the waiting loop in show_notice(). Calling this with no
// notice up does no harm.
void qt_port::clear_notice() {
  notice_timer_.stop();
  notice_->hide();
  qApp->removeEventFilter(this);
}

bool qt_port::eventFilter(QObject* watched, QEvent* event) {
  if (notice_->isVisible() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
    clear_notice();
  // The key or click that removes the notice is not swallowed; it still reaches the widget it was
  // meant for.
  return QObject::eventFilter(watched, event);
}

std::optional<std::string> qt_port::pick_folder(const std::string& start,
                                                const std::string& title) {
  QFileDialog dialog(parent_window(), qs(title), qs(start));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt's own dialog: the same on every desktop, and its controls carry accessible names.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAccessibleName(qs(title));
  // Cancelling and an empty selection both give nullopt, so a returned folder is one the user
  // accepted.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return cp(dialog.selectedFiles().front());
}

void qt_port::setup_main_window(const main_window_setup& w) {
  if (window_) window_->apply(w);
}

std::optional<main_window_setup> qt_port::main_window_state() {
  if (!window_) return std::nullopt;
  main_window_setup w;
  w.caption = cp(window_->windowTitle());
  QRect g = window_->geometry();
  w.top = g.top();
  w.left = g.left();
  w.height = g.height();
  w.width = g.width();
  w.min_height = window_->minimumHeight();
  w.min_width = window_->minimumWidth();
  w.visible = window_->isVisible();
  return w;
}

}  // namespace hlv::ui
