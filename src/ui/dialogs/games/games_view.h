// The windows of the biorhythm screens: games1 "Biorytmy" with its chart, drawn with
// QPainter from the model's shapes, and games2 "Powinowactwa" with its three bars.
#pragma once

#include <QDateEdit>
#include <QLabel>
#include <QWidget>

#include "dialogs/games/games.h"
#include "ui/dialogs/signin/small_forms_view.h"

namespace hlv::ui {

// The chart area: the model's shapes at their pixels; a narrower area than the chart (a
// small screen) shows the whole chart made smaller.
class bio_chart : public QWidget {
  Q_OBJECT
 public:
  bio_chart(const games1& model, QWidget* parent);
  QSize sizeHint() const override { return {chart_width, chart_height}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const games1& model_;
};

// One bar of the affinity screen, `width` pixels of its colour.
class affinity_bar : public QWidget {
  Q_OBJECT
 public:
  explicit affinity_bar(QWidget* parent);
  void set(int width, rgb_color colour);
  QSize sizeHint() const override { return {games2::full_bar, 26}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int width_ = 0;
  rgb_color colour_;
};

class games1_view : public maly_form_view<games1> {
  Q_OBJECT
 public:
  explicit games1_view(games1& model, QWidget* parent = nullptr);
  QDateEdit* birth_box() const { return birth_; }
  QDateEdit* day_box() const { return day_; }
  bio_chart* chart() const { return chart_; }

 private:
  void render_state() override;
  QDateEdit* birth_;
  QDateEdit* day_;
  bio_chart* chart_;
};

class games2_view : public maly_form_view<games2> {
  Q_OBJECT
 public:
  explicit games2_view(games2& model, QWidget* parent = nullptr);
  QDateEdit* first_box() const { return first_; }
  QDateEdit* second_box() const { return second_; }
  QLabel* label(int i) const { return labels_[i]; }
  affinity_bar* bar(int i) const { return bars_[i]; }

 private:
  void render_state() override;
  QDateEdit* first_;
  QDateEdit* second_;
  QLabel* labels_[3];
  affinity_bar* bars_[3];
};

}  // namespace hlv::ui
