// Answering the windows that open over another, for the window tests.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/qt_app.h"

namespace hlv::test {

// Runs `act` on the next modal window other than `below` (a screen itself shown modal).
inline void when_modal_over(QWidget* below, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, below, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w != below) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start(10);
}

// Answers the sign-in window `w`; the login and password are ASCII.
inline void sign_in_through(QWidget* w, const char* login, const char* password) {
  QTest::keyClicks(box(w, "Login"), QString::fromLatin1(login));
  QTest::keyClick(box(w, "Login"), Qt::Key_Tab);
  QTest::keyClicks(box(w, "Hasło"), QString::fromLatin1(password));
  button(w, "Zatwierdź...")->click();
}

}  // namespace hlv::test
