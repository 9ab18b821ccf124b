/*
 * Draws one line of text cut to the present width, while the QLabel beneath holds the whole of it.
 * The cut is worked out at each painting, so a resize needs no extra step.
 */
#include "ui/kit/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace hlv::ui {

elided_label::elided_label(const QString& text, QWidget* parent) : QLabel(parent) {
  // Ignored keeps a long text's size hint from widening the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  set_full_text(text);
}

void elided_label::set_full_text(const QString& text) {
  full_ = text;
  setText(text);  // for the size hint and for what reads the label
  setToolTip(text);
  setAccessibleName(text);
  update();
}

QString elided_label::shown_text() const {
  return fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width());
}

QSize elided_label::minimumSizeHint() const {
  // Room for one wide letter and the dots.
  return {fontMetrics().horizontalAdvance(QStringLiteral("M...")),
          QLabel::minimumSizeHint().height()};
}

void elided_label::paintEvent(QPaintEvent*) {
  QPainter p(this);
  style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                        shown_text(), foregroundRole());
}

}  // namespace hlv::ui
