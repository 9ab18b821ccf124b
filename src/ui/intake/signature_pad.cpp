/*
 * Gathers one stroke at a time from the mouse events and hands it out through stroke_drawn when
 * the left button is lifted. The finished stroke is not kept here: it appears again once
 * show_signature() brings a signature that contains it. Painting lays the stroke in progress over
 * the shown ones.
 */
#include "ui/intake/signature_pad.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/intake/intake_report_print.h"

namespace hlv::ui {

namespace {

signature_point point_of(QMouseEvent* e) {
  QPoint pt = e->position().toPoint();
  return {pt.x(), pt.y()};
}

}  // namespace

// A touch that no widget takes as a touch arrives as a mouse press, move and release, so a
// finger and a stylus sign here as a mouse does.
signature_pad::signature_pad(QWidget* parent) : QWidget(parent) {
  // The widget has the size of the signature area, so its pixel positions serve directly as
  // signature points.
  setFixedSize(signature_width, signature_height);
  setAttribute(Qt::WA_StaticContents);
  setAccessibleName(QStringLiteral("Podpis klienta"));
  setCursor(Qt::CrossCursor);
}

void signature_pad::show_signature(const customer_signature& s) {
  shown_ = s;
  update();
}

void signature_pad::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(QColor(170, 170, 170));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  int base = height() * 3 / 4;
  p.drawLine(24, base, width() - 24, base);
  if (shown_.empty() && drawing_.empty())
    p.drawText(QRect(24, base + 4, width() - 48, height() - base - 4), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Proszę podpisać się palcem nad linią"));
  // A copy, so the unfinished stroke is drawn in the same way without entering shown_.
  customer_signature all = shown_;
  if (!drawing_.empty()) all.strokes.push_back(drawing_);
  draw_signature(p, all, QRectF(rect()));
}

void signature_pad::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  down_ = true;
  drawing_ = {point_of(e)};
  update();
}

void signature_pad::mouseMoveEvent(QMouseEvent* e) {
  if (!down_) return;
  signature_point pt = point_of(e);
  // A repeated position adds no point; a tap without movement stays a stroke of one point.
  if (drawing_.empty() || !(drawing_.back() == pt)) drawing_.push_back(pt);
  update();
}

void signature_pad::mouseReleaseEvent(QMouseEvent* e) {
  if (!down_ || e->button() != Qt::LeftButton) return;
  down_ = false;
  // The pad is back at rest before the signal goes out, so a receiver may call show_signature() at
  // once without the stroke being drawn twice.
  signature_stroke done = std::move(drawing_);
  drawing_.clear();
  emit stroke_drawn(done);
}

}  // namespace hlv::ui
