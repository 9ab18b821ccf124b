// The customer's signature area on the intake card: a white field a finger can sign in. Each
// stroke, from touching to lifting, goes to the card's model; the pad draws what the model
// holds and the stroke being drawn.
#pragma once

#include <QWidget>

#include "intake/intake_report.h"

namespace hlv::ui {

class signature_pad : public QWidget {
  Q_OBJECT
 public:
  explicit signature_pad(QWidget* parent = nullptr);
  void show_signature(const customer_signature& s);

 signals:
  void stroke_drawn(const hlv::signature_stroke& stroke);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  customer_signature shown_;
  signature_stroke drawing_;
  bool down_ = false;
};

}  // namespace hlv::ui
