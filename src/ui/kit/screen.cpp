#include "ui/kit/screen.h"

#include <QApplication>

#include "ui/kit/qt_text.h"

namespace hlv::ui {

void frame_window(QWidget* w, Qt::WindowType kind, title_bar bar) {
  switch (bar) {
    case title_bar::system:
      return;
    case title_bar::caption_only:
      w->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
      return;
    case title_bar::caption_maximize:
      w->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowMaximizeButtonHint);
      return;
  }
}

void show_caption(QWidget* w, const std::string& caption) {
  w->setWindowTitle(qs(caption));
  w->setAccessibleName(qs(caption));
}

void paint_before_blocking(QWidget* w) {
  w->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QWidget* current_window() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

}  // namespace hlv::ui
