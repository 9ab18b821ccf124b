// Helpers for the window tests; tests/ui/main.cpp owns the QApplication.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace hlv::test {

// Runs `act` once the next modal window is up (message box, dialog), from the event loop.
inline void when_modal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start(10);
}

}  // namespace hlv::test
