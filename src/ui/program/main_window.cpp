/*
 * Shows the program's frame window, with a status bar clock set once at the start and then every
 * second, a caption, size and place given through apply(), and a closeEvent() that refuses to
 * close until allow_close() has been called.
 */
#include "ui/program/main_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QStatusBar>
#include <QTimer>

#include "ui/kit/qt_text.h"

namespace hlv::ui {

main_window::main_window() : clock_(new QLabel(this)) {
  // A title bar that can move and size the window, without a close box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint);
  setAccessibleName(QStringLiteral("Okno główne"));
  clock_->setAccessibleName(QStringLiteral("Zegar"));
  statusBar()->addPermanentWidget(clock_);
  auto tick = [this] {
    clock_->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
  };
  tick();
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, tick);
  timer->start(1000);
}

void main_window::apply(const main_window_setup& w) {
  setWindowTitle(qs(w.caption));
  // Values of zero or less mean "leave as it is"; a size needs both width and height. A false
  // `visible` does not hide a window already shown.
  if (w.min_width > 0 || w.min_height > 0) setMinimumSize(w.min_width, w.min_height);
  if (w.width > 0 && w.height > 0) resize(w.width, w.height);
  if (w.top > 0 || w.left > 0) move(w.left, w.top);
  if (w.visible && !isVisible()) showNormal();
}

void main_window::closeEvent(QCloseEvent* e) {
  if (closing_)
    e->accept();
  else
    e->ignore();
}

}  // namespace hlv::ui
