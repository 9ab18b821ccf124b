// Helpers for the window tests; tests/ui/main.cpp owns the QApplication.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

namespace hlv::test {

// Runs `act` once the next modal window is up (message box, dialog) and active, from the
// event loop: focus moves within a window that is not active yet send no focus events.
inline void when_modal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << "the window did not become active";
      act(w);
    }
  });
  timer->start(10);
}

// The push button of `w` with that caption (UTF-8), or nullptr.
inline QPushButton* button(QWidget* w, const char* caption) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(caption)) return b;
  return nullptr;
}
// The text field of `w` whose accessible name (its label's text) begins with `name`.
inline QLineEdit* box(QWidget* w, const char* name) {
  for (auto* e : w->findChildren<QLineEdit*>())
    if (e->accessibleName().startsWith(QString::fromUtf8(name))) return e;
  return nullptr;
}

// The window at `size` with its layout settled: what does not fit shows as a window larger
// than asked for, or as controls outside it.
inline void lay_out_at(QWidget& window, QSize size) {
  window.resize(size);
  if (window.layout()) window.layout()->activate();
  QApplication::processEvents();
}

// The visible controls of `window` (buttons, fields) that lie, even in part, outside it.
inline QStringList controls_outside(QWidget& window) {
  QStringList out;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)))
      continue;
    const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (!window.rect().contains(r))
      out << QStringLiteral("%1 at %2,%3 %4x%5")
                 .arg(w->accessibleName())
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
  }
  return out;
}

// The accessible names that more than one control of `window` carries.
inline QStringList repeated_names(QWidget& window) {
  QStringList seen, repeated;
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    const QString name = b->accessibleName();
    if (seen.contains(name) && !repeated.contains(name)) repeated << name;
    seen << name;
  }
  return repeated;
}

}  // namespace hlv::test
