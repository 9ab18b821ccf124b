// The window of the calendar month kal_mies: a week grid of day cells, each a touch button
// coloured by its day's kind. A tap is the cell's click, a right click or a finger held on
// the cell its right click, a double click its double click.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "dialogs/schedule/kal_mies.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class day_cell_button : public QPushButton {
  Q_OBJECT
 public:
  explicit day_cell_button(QWidget* parent);
  static constexpr int hold_ms = 700;

 signals:
  void tapped();
  void held();  // a right click, or a finger held still on the cell
  void double_tapped();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  QTimer hold_;
  bool was_held_ = false;
};

class kal_mies_view : public model_dialog<kal_mies> {
  Q_OBJECT
 public:
  explicit kal_mies_view(kal_mies& model, QWidget* parent = nullptr);
  // The cell button of the day (1 to 31), or nothing.
  day_cell_button* cell_of(int day) const;

 private:
  void render_state() override;

  QLabel* title_;
  std::vector<day_cell_button*> buttons_;  // 6 weeks x 7 days
};

}  // namespace hlv::ui
