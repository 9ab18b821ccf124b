// The window shown while a transfer runs on a thread of its own (ui_port::wait_for): what is
// awaited, and "Przerwij". Modal, so that the screens under it keep being drawn but take no
// input, and without a frame, so that a window manager adds no close box to it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace hlv::ui {

class wait_window : public QDialog {
  Q_OBJECT
 public:
  // `stop` runs once, on "Przerwij" or Escape.
  wait_window(QWidget* over, const QString& text, std::function<void()> stop);

  // Shows the window centred over `over` (the screen in front), or over the screen.
  void show_over();
  // What the work now waits for; once the user asked to stop, "Przerywanie..." stays.
  void show_text(const QString& text);
  QString text() const { return text_->text(); }
  QPushButton* stop_button() const { return stop_; }
  // The work has ended: the window may go.
  void finish();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Escape and the window system's close request ask to stop; only the work's end closes.
  void reject() override;

 private:
  void press_stop();
  void place();
  QWidget* over_;
  QLabel* text_;
  QPushButton* stop_;
  std::function<void()> on_stop_;
  bool stopping_ = false;
  bool finished_ = false;
};

}  // namespace hlv::ui
