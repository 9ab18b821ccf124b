// Finding a window's controls by what the user reads, and answering the windows that open
// over another, for the window tests.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace hlv::test {

// The button of `w` with this caption (UTF-8), or nothing.
inline QPushButton* button_of(QWidget* w, const char* caption) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(caption)) return b;
  return nullptr;
}

// The text box of `w` whose accessible name begins with `name`, or nothing.
inline QLineEdit* box_of(QWidget* w, const char* name) {
  for (auto* e : w->findChildren<QLineEdit*>())
    if (e->accessibleName().startsWith(QString::fromUtf8(name))) return e;
  return nullptr;
}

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
  QTest::keyClicks(box_of(w, "Login"), QString::fromLatin1(login));
  QTest::keyClick(box_of(w, "Login"), Qt::Key_Tab);
  QTest::keyClicks(box_of(w, "Hasło"), QString::fromLatin1(password));
  button_of(w, "Zatwierdź...")->click();
}

}  // namespace hlv::test
