/*
 * Fits Qt widgets for use with a finger: an application-wide style, font and style sheet, and
 * helpers that adapt one widget or a tree of widgets. Scrolling by drag and selecting on entry
 * work through event filters, each a child of the widget it serves and so destroyed with it. The
 * filters watch events and let them through, except while a drag is scrolling. drag_to_scroll()
 * and name_controls() walk the children that exist at the time of the call, so they belong after
 * the content has been built.
 */
#include "ui/kit/touch.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "family/program/colours.h"

namespace hlv::ui {

namespace {
// The application's style with scroll bars a finger can hold.
class touch_style : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    if (m == PM_ScrollBarExtent) return touch_scroll_bar;
    return QProxyStyle::pixelMetric(m, o, w);
  }
};

// Turns drags on a scroll area's content into scrolling: what the finger moves, the content
// follows.
class drag_scroller : public QObject {
 public:
  explicit drag_scroller(QAbstractScrollArea* area) : QObject(area), area_(area) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) return false;
        pressed_ = true;
        dragging_ = false;
        // Global coordinates, because the content and its widgets move under the finger while it
        // drags. The press itself is passed on, as it may still turn out to be a tap.
        from_ = m->globalPosition().toPoint();
        start_value_ = area_->verticalScrollBar()->value();
        return false;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!pressed_ || !(m->buttons() & Qt::LeftButton)) return false;
        const int dy = m->globalPosition().toPoint().y() - from_.y();
        // Below the drag distance the movement still counts as a tap. Once a drag has begun the
        // test no longer applies, so the finger can come back to where it started and the content
        // follows it.
        if (!dragging_ && std::abs(dy) < QApplication::startDragDistance()) return false;
        dragging_ = true;
        // A drag that began on a button scrolls instead: the button lets go and is not
        // pressed by the release.
        if (auto* b = qobject_cast<QAbstractButton*>(watched)) b->setDown(false);
        // Counted from the value at the press, not from the last move: with a start of 100 and the
        // finger 30 pixels higher, dy is -30 and the bar goes to 130. The scroll bar itself keeps
        // the value within its range.
        area_->verticalScrollBar()->setValue(start_value_ - dy);
        return true;
      }
      case QEvent::MouseButtonRelease: {
        const bool dragged = dragging_;
        pressed_ = dragging_ = false;
        // True swallows the release that ends a drag; the release of a tap goes on to the widget
        // and clicks it.
        return dragged;
      }
      default:
        return false;
    }
  }

 private:
  QAbstractScrollArea* area_;
  bool pressed_ = false, dragging_ = false;
  QPoint from_;
  int start_value_ = 0;
};
}  // namespace

void drag_to_scroll(QAbstractScrollArea* area) {
  auto* scroller = new drag_scroller(area);
  area->viewport()->installEventFilter(scroller);
  // A press on a label, on a button or on the space between the rows reaches the content's
  // widgets, not the viewport; fields keep their presses for the cursor.
  for (QWidget* w : area->viewport()->findChildren<QWidget*>())
    if (!qobject_cast<QLineEdit*>(w)) w->installEventFilter(scroller);
}

void apply_touch_style() {
  QApplication::setStyle(new touch_style);
  QFont f = QApplication::font();
  f.setPointSize(touch_font_pt);
  QApplication::setFont(f);
  qApp->setStyleSheet(QStringLiteral("QPushButton { min-height: %1px; padding: 4px 12px; }"
                                     "QLineEdit { min-height: 40px; }"
                                     "QLineEdit { lineedit-password-character: 42; }"
                                     "QCheckBox { spacing: 10px; }"
                                     "QCheckBox::indicator { width: 26px; height: 26px; }")
                          .arg(touch_height));
}

void make_touch_button(QAbstractButton* b) {
  b->setMinimumHeight(touch_height);
  // A larger minimum set before is kept: 200 stays 200, while 80 becomes 120.
  b->setMinimumWidth(std::max(b->minimumWidth(), 120));
  if (b->accessibleName().isEmpty()) b->setAccessibleName(b->text().remove(QLatin1Char('&')));
}

void show_toggle(QAbstractButton* b, bool selected) {
  const rgb_color c = toggle_color(selected);
  b->setStyleSheet(QStringLiteral("background: rgb(%1, %2, %3); color: rgb(%4, %5, %6);")
                       .arg(c.red)
                       .arg(c.green)
                       .arg(c.blue)
                       .arg(toggle_text.red)
                       .arg(toggle_text.green)
                       .arg(toggle_text.blue));
  // Must come before setChecked(), which does nothing on a button that is not checkable.
  b->setCheckable(true);
  b->setChecked(selected);
  b->setProperty("selected", selected);
  b->setAccessibleDescription(selected ? QStringLiteral("zaznaczony")
                                       : QStringLiteral("niezaznaczony"));
}

void take_digits(QLineEdit* field, std::size_t most) {
  field->setMaxLength(static_cast<int>(most));
  // For `most` = 4 the pattern is \d{0,4}, so an empty field is valid too.
  field->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,%1}").arg(most)), field));
}

namespace {
// Selects the field's content once Qt has placed the cursor for the focus or the tap.
class whole_selector : public QObject {
 public:
  explicit whole_selector(QLineEdit* field) : QObject(field), field_(field) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // Selecting at once would be undone, because Qt places the cursor after this filter returns;
    // the zero timer runs when that is over. The release is watched as well, since the press that
    // brings the focus also sets the cursor. With the field as context, the timer does nothing if
    // the field is gone by then.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonRelease)
      QTimer::singleShot(0, field_, &QLineEdit::selectAll);
    return false;
  }

 private:
  QLineEdit* field_;
};
}  // namespace

void select_whole_on_entry(QLineEdit* field) {
  field->installEventFilter(new whole_selector(field));
}

void name_controls(QWidget* root) {
  // Names already set are kept, so a view can name a control itself before this runs. The
  // ampersand that marks a shortcut letter is taken out of the names of fields and buttons.
  for (QLabel* label : root->findChildren<QLabel*>()) {
    if (label->accessibleName().isEmpty()) label->setAccessibleName(label->text());
    if (QWidget* field = label->buddy(); field && field->accessibleName().isEmpty())
      field->setAccessibleName(label->text().remove(QLatin1Char('&')));
  }
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
    if (b->accessibleName().isEmpty()) b->setAccessibleName(b->text().remove(QLatin1Char('&')));
}

}  // namespace hlv::ui
