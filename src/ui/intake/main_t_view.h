// The advisor board's window: twelve tiles that fill it, "Opcje" and "Koniec pracy".
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QTimer>
#include <QWidget>
#include <array>

#include "intake/main_t.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

// One advisor tile: a face over a shadow, two name lines. Only the face (lines included)
// reacts to a tap.
class tile_button : public QAbstractButton {
  Q_OBJECT
 public:
  explicit tile_button(int slot, QWidget* parent = nullptr);
  void show_tile(const board_tile& tile);
  QColor face() const { return face_; }
  QColor shadow() const { return shadow_; }
  QString line1() const { return line1_; }
  QString line2() const { return line2_; }
  // How many intakes of the advisor wait in the outbox; a badge shows them when any.
  int waiting() const { return waiting_; }
  QRect face_rect() const;
  // The type and the text of name line 1 or 2 as they are drawn.
  QFont line_font(int line) const;
  QString shown_line(int line) const;
  // Where the badge is painted on the face.
  QRect badge_rect() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override;
  QSize sizeHint() const override { return {200, 120}; }
  QSize minimumSizeHint() const override { return {120, 80}; }

 private:
  int slot_;
  QColor face_, shadow_;
  QString line1_, line2_;
  int waiting_ = 0;
};

// No control box: the board closes by "Koniec pracy" or Escape, and a close request of the
// window system (a window manager's close button, Alt+F4) ends the work as they do.
class main_t_view : public model_window<main_t> {
  Q_OBJECT
 public:
  explicit main_t_view(main_t& model, QWidget* parent = nullptr);
  // Activates the model and shows what it says; the program calls it once at start.
  void start();
  tile_button* tile(int n) const { return tiles_[static_cast<std::size_t>(n - 1)]; }
  // Runs the model's outbox rounds while the board is the screen in front.
  QTimer* outbox_timer() const { return outbox_timer_; }
  // "Koniec pracy": also what Escape does in the main window behind the board.
  void end_work() { after(&main_t::end); }

 signals:
  void finished();

 private:
  void render_state() override;
  void finish(int result) override;
  void ready();
  void outbox_tick();
  std::array<tile_button*, 12> tiles_{};
  QTimer* outbox_timer_;
};

}  // namespace hlv::ui
