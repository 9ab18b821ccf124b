/*
 * Builds a modal window that can ask running work to stop but does not end it. The button, Escape,
 * a close request and reject() all lead to press_stop(), which calls the stop callback at most
 * once and leaves the window open. From then on stopping_ makes show_text() ignore new texts. When
 * the work is over, finish() sets finished_, which lets closeEvent() and reject() act as in a
 * plain dialog, and hides the window.
 */
#include "ui/program/wait_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/qt_colour.h"
#include "ui/kit/screen.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

wait_window::wait_window(QWidget* over, const QString& text, std::function<void()> stop)
    : QDialog(over), over_(over), on_stop_(std::move(stop)) {
  frame_window(this, Qt::Dialog, title_bar::caption_only);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(text);
  setAccessibleName(text);

  // Without a frame of the window system's, the window draws its own edge.
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("hlv_wait_panel"));
  panel->setStyleSheet(
      QStringLiteral("QFrame#hlv_wait_panel { background: %1; border: 2px solid %2; }")
          .arg(qc(notice_background).name(), qc(notice_frame).name()));
  text_ = new QLabel(text, panel);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignCenter);
  // Read from arm's length while the advisor waits: larger than the screens' own type.
  QFont f = text_->font();
  f.setPointSize(touch_font_pt + 3);
  text_->setFont(f);
  QPalette p = text_->palette();
  p.setColor(QPalette::WindowText, qc(notice_text));
  text_->setPalette(p);

  stop_ = new QPushButton(QStringLiteral("Przerwij"), panel);
  make_touch_button(stop_);
  stop_->setMinimumWidth(240);
  stop_->setAutoDefault(false);
  connect(stop_, &QPushButton::clicked, this, &wait_window::press_stop);

  auto* inner = new QVBoxLayout(panel);
  inner->setContentsMargins(28, 24, 28, 24);
  inner->setSpacing(20);
  inner->addWidget(text_, 1);
  inner->addWidget(stop_, 0, Qt::AlignHCenter);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
}

// Runs again whenever the text changes, since the size depends on it. For an area 1024 wide on a
// screen at least as wide, the width is max(520, 512) = 520; for an area 500 wide it is 500 - 40 =
// 460.
void wait_window::place() {
  QScreen* screen = over_ ? over_->screen() : QApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect area = over_ && over_->isVisible() ? over_->frameGeometry() : room;
  // Half the window in front, within reach of a finger's sweep, never wider than it.
  const int width = std::min({std::max(520, area.width() / 2), area.width() - 40, room.width()});
  // The layout may still hold sizes for the previous text; activating it first makes the height
  // below fit the current one.
  layout()->activate();
  const int height = std::max(layout()->minimumSize().height(), layout()->heightForWidth(width));
  resize(width, std::min(height, room.height()));
  QRect g(QPoint(0, 0), size());
  g.moveCenter(area.center());
  // std::clamp needs an upper bound that is not below the lower one. In a room from 0 to 1023 a
  // window 1024 wide gives 1023 - 1024 = -1, which the inner max raises to 0.
  g.moveLeft(std::clamp(g.left(), room.left(), std::max(room.left(), room.right() - g.width())));
  g.moveTop(std::clamp(g.top(), room.top(), std::max(room.top(), room.bottom() - g.height())));
  move(g.topLeft());
}

void wait_window::show_over() {
  place();
  show();
  bring_to_front(this);
}

void wait_window::show_text(const QString& text) {
  if (stopping_ || text == text_->text()) return;
  text_->setText(text);
  setAccessibleName(text);
  if (isVisible()) place();
}

void wait_window::press_stop() {
  if (stopping_) return;
  text_->setText(QStringLiteral("Przerywanie..."));
  setAccessibleName(text_->text());
  // Set before the callback runs, so that a second press arriving during it returns at once.
  stopping_ = true;
  stop_->setEnabled(false);
  if (on_stop_) on_stop_();
}

void wait_window::finish() {
  finished_ = true;
  hide();
}

void wait_window::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    press_stop();
    return;
  }
  QDialog::keyPressEvent(e);
}

void wait_window::closeEvent(QCloseEvent* e) {
  if (finished_) {
    QDialog::closeEvent(e);
    return;
  }
  // An ignored close event keeps the window open while the work is being asked to stop.
  e->ignore();
  press_stop();
}

void wait_window::reject() {
  if (finished_)
    QDialog::reject();
  else
    press_stop();
}

}  // namespace hlv::ui
