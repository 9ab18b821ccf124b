#include "ui/kit/screen.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>

#include "support/qt_app.h"

namespace hlv {
namespace {

// A model with the shape of every screen's: a caption, closed(), and the operations the
// views below bind to their buttons, to Escape and to the close box.
struct door {
  std::string caption_text = "Wej\234cie";  // "Wejście" in Windows-1250
  bool escape_closes = false, close_box_closes = true, close_on_load = false;
  int knocks = 0, escapes = 0, close_requests = 0, starts = 0;
  bool visible_at_start = false;
  bool closed_ = false;

  const std::string& caption() const { return caption_text; }
  bool closed() const { return closed_; }
  void knock() {
    ++knocks;
    caption_text = "Puk " + std::to_string(knocks);
  }
  void shut() { closed_ = true; }
  void escape() {
    ++escapes;
    if (escape_closes) closed_ = true;
  }
  void close_box() {
    ++close_requests;
    if (close_box_closes) closed_ = true;
  }
};

// Two fields and two buttons, "Puk" (knock) and "Zamknij" (shut).
template <class Base>
class door_view : public Base {
 public:
  door_view(door& model, QWidget* parent = nullptr,
            typename Base::closing c = {.escape = &door::escape, .close_request = &door::close_box})
      : Base(model, parent, ui::title_bar::system, c),
        field(new QLineEdit(this)),
        next(new QLineEdit(this)),
        knock(new QPushButton(QStringLiteral("Puk"), this)),
        shut(new QPushButton(QStringLiteral("Zamknij"), this)) {
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{field, next, knock, shut})
      layout->addWidget(w);
    QObject::connect(knock, &QPushButton::clicked, this, [this] { this->after(&door::knock); });
    QObject::connect(shut, &QPushButton::clicked, this, [this] { this->after(&door::shut); });
  }
  void start() {
    ++this->model_.starts;
    this->model_.visible_at_start = this->isVisible();
    if (this->model_.close_on_load) this->model_.shut();
  }
  int renders = 0;
  QLineEdit *field, *next;
  QPushButton *knock, *shut;

 private:
  void render_state() override { ++renders; }
};

// The model_dialog's constructor and model_window's are protected, as a screen's base.
class door_dialog : public door_view<ui::model_dialog<door>> {
  using door_view::door_view;
};
class door_window : public door_view<ui::model_window<door>> {
  using door_view::door_view;
};
// A dialog without start(): open_screen only shows it and waits.
class plain_door_dialog : public ui::model_dialog<door> {
 public:
  plain_door_dialog(door& model, QWidget* parent)
      : model_dialog(model, parent, ui::title_bar::system, {.close_request = &door::close_box}) {
    auto* shut = new QPushButton(QStringLiteral("Zamknij"), this);
    connect(shut, &QPushButton::clicked, this, [this] { after(&door::shut); });
  }

 private:
  void render_state() override {}
};

TEST(ModelDialog, TheWindowGoesWhenTheModelSaysClosedAndNotBefore) {
  door model;
  door_dialog view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Wejście"));
  EXPECT_EQ(view.accessibleName(), QStringLiteral("Wejście"));
  view.show();
  view.knock->click();
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(view.renders, 1);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Puk 1"));  // the caption follows the model
  view.shut->click();
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(view.result(), QDialog::Accepted);
  EXPECT_EQ(model.close_requests, 0);  // closed by the model, not asked to close
}

TEST(ModelDialog, EscapeIsTheModelsOperationWhereverTheFocusIs) {
  door model;
  door_dialog view(model);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  view.field->setFocus();
  QTest::keyClick(view.field, Qt::Key_Escape);
  EXPECT_EQ(model.escapes, 1);
  EXPECT_TRUE(view.isVisible());  // the model keeps the screen open
  EXPECT_EQ(model.close_requests, 0);

  model.escape_closes = true;
  view.knock->setFocus();
  QTest::keyClick(view.knock, Qt::Key_Escape);
  EXPECT_EQ(model.escapes, 2);
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(view.result(), QDialog::Rejected);
  EXPECT_EQ(model.close_requests, 0);
}

TEST(ModelDialog, TheCloseBoxAsksTheModelOrIsLeftToTheWindowSystem) {
  door asked;
  door_dialog view(asked);
  view.show();
  view.close();
  EXPECT_EQ(asked.close_requests, 1);
  EXPECT_TRUE(asked.closed());
  EXPECT_FALSE(view.isVisible());

  door left;
  door_dialog unasked(left, nullptr, {.escape = &door::escape});
  unasked.show();
  unasked.close();
  EXPECT_FALSE(unasked.isVisible());
  EXPECT_EQ(left.close_requests, 0);
  EXPECT_FALSE(left.closed());
}

TEST(ModelWindow, AModelThatRefusesTheCloseBoxKeepsItsWindow) {
  door model;
  model.close_box_closes = false;
  door_window view(model);
  view.show();
  EXPECT_FALSE(view.close());
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(model.close_requests, 1);
  EXPECT_EQ(view.renders, 1);  // shows what the refusal left
  model.close_box_closes = true;
  EXPECT_TRUE(view.close());
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(model.close_requests, 2);
}

TEST(OpenScreen, ReturnsOnceTheScreenItOpenedHasClosed) {
  door model;
  test::when_modal([](QWidget* w) {
    test::button(w, "Puk")->click();
    test::button(w, "Zamknij")->click();
  });
  ui::open_screen<door_dialog>(model);
  EXPECT_EQ(model.knocks, 1);
  EXPECT_TRUE(model.closed());
  EXPECT_EQ(model.starts, 1);
  EXPECT_TRUE(model.visible_at_start);  // loaded when shown, before the wait

  door plain;
  test::when_modal([](QWidget* w) { test::button(w, "Zamknij")->click(); });
  ui::open_screen<plain_door_dialog>(plain);
  EXPECT_TRUE(plain.closed());
}

TEST(OpenScreen, AScreenItsLoadingClosedIsNotWaitedFor) {
  door model;
  model.close_on_load = true;
  // Were the screen waited for, nothing would close it: this does, and says so.
  QObject guard;
  QTimer::singleShot(3000, &guard, [] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "a screen that its loading closed was waited for";
      w->hide();
      if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    }
  });
  ui::open_screen<door_dialog>(model);
  EXPECT_EQ(model.starts, 1);
}

// Enter on a focused push button presses it (as Space does), once however often the window
// is shown; Enter with a modifier is another key.
TEST(EnterPressesButtons, EnterOnTheFocusedButtonPressesItOnce) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* save = new QPushButton(QStringLiteral("Zapisz"));
  layout->addWidget(save);
  QSignalSpy saved(save, &QPushButton::clicked);
  ui::enter_presses_buttons(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Return);
  EXPECT_EQ(saved.count(), 1);
  QTest::keyClick(save, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(saved.count(), 2);
  QTest::keyClick(save, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(saved.count(), 2);

  // A button added later is taken at the next call, and the first is not taken twice.
  auto* later = new QPushButton(QStringLiteral("Dalej"));
  layout->addWidget(later);
  later->show();
  QSignalSpy went_on(later, &QPushButton::clicked);
  ui::enter_presses_buttons(&window);
  later->setFocus();
  QTest::keyClick(later, Qt::Key_Return);
  EXPECT_EQ(went_on.count(), 1);
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Return);
  EXPECT_EQ(saved.count(), 3);
}

// Enter in a text field moves on to the next control, unless the field acts on Enter
// itself, the window has a default button for Enter, or the key is not plain Enter.
TEST(EnterMovesOn, EnterInAFieldMovesOnUnlessSomethingElseTakesIt) {
  struct {
    const char* what;
    bool spin_box = false, acts = false, default_button = false;
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    bool moves_on;
  } cases[] = {
      {.what = "a text field", .moves_on = true},
      {.what = "a number field", .spin_box = true, .moves_on = true},
      {.what = "Enter on the keypad", .keys = Qt::KeypadModifier, .moves_on = true},
      {.what = "a search field", .acts = true, .moves_on = false},
      {.what = "a default button", .default_button = true, .moves_on = false},
      {.what = "Ctrl+Enter", .keys = Qt::ControlModifier, .moves_on = false},
  };
  for (const auto& c : cases) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* field = c.spin_box ? static_cast<QWidget*>(new QSpinBox) : new QLineEdit;
    auto* next = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(next);
    if (c.acts) ui::enter_acts(field);
    if (c.default_button) {
      auto* ok = new QPushButton(QStringLiteral("OK"));
      ok->setDefault(true);
      layout->addWidget(ok);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, c.keys);
    EXPECT_EQ(ui::enter_moves_on(&window, &enter), c.moves_on) << c.what;
    EXPECT_EQ(QApplication::focusWidget() == next, c.moves_on) << c.what;
  }

  // A button with the focus is no field: Enter there is the button's.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton(QStringLiteral("Zapisz"));
  layout->addWidget(button);
  layout->addWidget(new QLineEdit);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  button->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  EXPECT_FALSE(ui::enter_moves_on(&window, &enter));
  EXPECT_EQ(QApplication::focusWidget(), button);
}

// Enter in a screen's text field moves on by way of model_view's own key handling.
TEST(EnterMovesOn, AScreensFieldPassesEnterOn) {
  door model;
  door_dialog view(model);
  view.knock->setAutoDefault(false);
  view.shut->setAutoDefault(false);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  view.field->setFocus();
  QTest::keyClick(view.field, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), view.next);
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(model.knocks, 0);
}

}  // namespace
}  // namespace hlv
