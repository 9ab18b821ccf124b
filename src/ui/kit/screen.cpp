/*
 * Helpers shared by the windows: frame and caption, place on the screen, the role told to screen
 * readers, and what Enter does. Some of them work through marks left on widgets as dynamic
 * properties: enter_acts() marks a field for enter_moves_on(), and expose_as_window() marks a
 * widget for the accessibility factory.
 */
#include "ui/kit/screen.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "ui/kit/qt_text.h"

namespace hlv::ui {

// Changing the flags hides a window that is already visible, so this belongs before showing it.
// With title_bar::system the flags stay as they are and kind is not used.
void frame_window(QWidget* w, Qt::WindowType kind, title_bar bar) {
  switch (bar) {
    case title_bar::system:
      return;
    case title_bar::caption_only:
      w->setWindowFlags(kind | Qt::FramelessWindowHint);
      return;
    case title_bar::caption_maximize:
      w->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowMaximizeButtonHint);
      return;
  }
}

void show_caption(QWidget* w, const std::string& caption) {
  w->setWindowTitle(qs(caption));
  w->setAccessibleName(qs(caption));
}

void paint_before_blocking(QWidget* w) {
  w->repaint();
  // Lets the window system take the painting, but holds back clicks and keys so that none starts
  // another action in the middle of this one.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QWidget* current_window() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

void fit_to_screen(QWidget* w) {
  QScreen* screen = w->screen();
  if (!screen || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  // What a window manager's frame takes is known only once the window has been shown; until
  // then a title bar's height and a thin border are kept free for it.
  const QRect room = screen->availableGeometry();
  QSize frame = w->frameGeometry().size() - w->geometry().size();
  // For a room of 1280 by 800 the assumed frame leaves 1272 by 764, so a window of 1300 by 700
  // becomes 1272 by 700. A minimum size larger than the room still wins.
  if (frame.isEmpty() && !(w->windowFlags() & Qt::FramelessWindowHint)) frame = QSize(8, 36);
  const QSize most = room.size() - frame;
  QSize size = w->size().boundedTo(most).expandedTo(w->minimumSize());
  if (size != w->size()) w->resize(size);
  QRect g = w->geometry();
  // A main screen that nobody has placed stands in the middle, also without a window manager.
  if (!w->testAttribute(Qt::WA_Moved) && qobject_cast<QDialog*>(w) == nullptr) {
    g.moveCenter(room.center());
    w->move(g.topLeft());
  }
  if (!room.contains(g)) {
    // std::clamp needs its upper bound not below the lower one, hence the inner max. In a room
    // from 0 to 1279 a window 1400 wide would give -121; with max both bounds are 0 and its left
    // edge stays visible.
    g.moveLeft(std::clamp(g.left(), room.left(), std::max(room.left(), room.right() - g.width())));
    g.moveTop(std::clamp(g.top(), room.top(), std::max(room.top(), room.bottom() - g.height())));
    w->move(g.topLeft());
  }
}

namespace {
constexpr const char* enter_acts_property = "hlv_enter_acts";
constexpr const char* window_property = "hlv_window";

QAccessibleInterface* window_interface(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  // A null answer passes the object on to the other factories.
  if (!w || !w->property(window_property).toBool()) return nullptr;
  return new QAccessibleWidget(w, QAccessible::Window);
}
}  // namespace

void expose_as_window(QWidget* w) {
  // The factory serves the whole application, so a static installs it once however many windows
  // are exposed.
  static const bool installed = [] {
    QAccessible::installFactory(window_interface);
    return true;
  }();
  (void)installed;
  w->setProperty(window_property, true);
}

void enter_acts(QWidget* field) {
  field->setProperty(enter_acts_property, true);
}

namespace {
// Presses the button that received Enter; the key goes no further.
class enter_on_button : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Enter on the numeric pad carries KeypadModifier, so that one modifier is let through.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    auto* b = qobject_cast<QPushButton*>(watched);
    // Default and auto-default buttons are left to Qt's own handling of Enter.
    if (!b || !b->isEnabled() || b->autoDefault() || b->isDefault()) return false;
    b->click();
    return true;
  }
};
constexpr const char* enter_filter_property = "hlv_enter_presses";
}  // namespace

void enter_presses_buttons(QWidget* window) {
  // The filter is a child of the window, found again by its name, and treated buttons are marked.
  // A repeated call therefore only adds buttons created since.
  QObject* filter =
      window->findChild<QObject*>(QLatin1String(enter_filter_property), Qt::FindDirectChildrenOnly);
  if (!filter) {
    filter = new enter_on_button(window);
    filter->setObjectName(QLatin1String(enter_filter_property));
  }
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    if (b->property(enter_filter_property).toBool()) continue;
    b->setProperty(enter_filter_property, true);
    b->installEventFilter(filter);
  }
}

bool enter_moves_on(QWidget* window, QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (e->modifiers() != Qt::NoModifier && e->modifiers() != Qt::KeypadModifier) return false;
  QWidget* field = window->focusWidget();
  // A field marked by enter_acts() keeps Enter for its own action.
  if (!field || field->property(enter_acts_property).toBool()) return false;
  if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QAbstractSpinBox*>(field)) return false;
  // A visible default button has the first claim on Enter, so the focus stays put.
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->isDefault() && b->isVisible()) return false;
  e->accept();
  // As Tab does it: the next control in the focus chain.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(field, &tab);
  return true;
}

}  // namespace hlv::ui
