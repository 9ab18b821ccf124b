// The console's windows: the drop-down history, the log, Enter and Escape, and the small
// class asking for its phrase over itself.
#include "ui/dialogs/console/comm_line_view.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include "support/console_env.h"
#include "support/qt_app.h"
#include "ui/dialogs/dialogs_navigator.h"

namespace hlv {
namespace {

using test::button;

// Collects the drop-down's texts from index 0 upward, so one comparison checks the history's
// content, order and length together.
QStringList items(QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// The phrase is set in small letters and answered in capitals, and the model must still stay open,
// so a difference in case does not keep the user out.
TEST(ComLineView, LinesRunFromTheBoxAndComeBackInItsList) {
  test::console_env env;
  env.set_phrase("abc def");
  test::scripted_signin signin;
  signin.type({"ABC DEF"});
  com_line model(env.rt, signin);
  model.open();
  ASSERT_FALSE(model.closed());
  ui::com_line_view view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Wiersz poleceń"));
  EXPECT_FALSE(view.windowFlags() & Qt::WindowMinimizeButtonHint);
  // Must be scheduled before exec() below, which holds this thread in the window's event loop
  // until the window closes.
  test::when_modal([&](QWidget* w) {
    QComboBox* box = view.command_box();
    EXPECT_EQ(w->focusWidget(), box);
    for (const char* line : {"set('n', 1)", "set('n', get('n') * 10)", "print('n =', get('n'))"}) {
      box->setEditText(QString::fromUtf8(line));
      button(w, "Wykonaj")->click();
      EXPECT_EQ(w->focusWidget(), box);  // the focus is back in the box
    }
    EXPECT_EQ(items(box),
              (QStringList{"set('n', 1)", "set('n', get('n') * 10)", "print('n =', get('n'))"}));
    // The first line picked from the list and run again goes to the end of the list.
    box->setCurrentIndex(0);
    // Picking a line only puts it in the box; Enter runs it. The history keeps duplicates, so
    // three entries become four and the new last one equals the first.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(3), QStringLiteral("set('n', 1)"));
    // Each line is echoed as it runs, followed by what it printed. Only print adds output here: n
    // was 1, then 1 * 10, so the log shows "n =", a tab and 10.
    EXPECT_EQ(view.log_box()->toPlainText(),
              QStringLiteral("set('n', 1)\nset('n', get('n') * 10)\nprint('n =', get('n'))\n"
                             "n =\t10\nset('n', 1)"));
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(view.exec(), QDialog::Rejected);
  EXPECT_TRUE(model.closed());
  // The values run 1, 10 and, after the repeated first line, 1 again, which proves that the line
  // picked from the list was really executed.
  EXPECT_EQ(env.rt.vars().number("n"), 1);
}

TEST(CommLineView, TheClassAsksForItsPhraseOverItselfAndRunsLines) {
  test::console_env env;
  env.set_phrase("abc def");
  env.rt.vars().set("licznik", 5.0);
  ui::dialogs_navigator nav;
  comm_lib::comm_line form(env.rt, nav);
  // An ASSERT inside a callback leaves only that callback, and a callback that is not called
  // reports nothing; this flag shows that the inner one got as far as its closing step.
  bool ran = false;
  test::when_modal([&](QWidget* phrase) {
    EXPECT_EQ(phrase->windowTitle(), QStringLiteral("Obsługa wiersza polecenia"));
    QTest::keyClicks(phrase->findChild<QLineEdit*>(), QStringLiteral("abc def"));
    button(phrase, "Gotowe")->click();
    // Scheduled only after "Gotowe" is clicked, so that it meets the console and not the phrase
    // window. The console opens once this outer callback has returned.
    test::when_modal([&](QWidget* w) {
      auto* view = qobject_cast<ui::comm_line_view*>(w);
      ASSERT_NE(view, nullptr);
      QTest::keyClicks(view->command_box(), QStringLiteral("set('licznik', get('licznik') + 1)"));
      QTest::keyClick(view->command_box(), Qt::Key_Return);
      EXPECT_EQ(view->log_box()->toPlainText(),
                QStringLiteral("set('licznik', get('licznik') + 1)"));
      EXPECT_TRUE(view->log_box()->isReadOnly());
      ran = true;
      button(w, "Koniec")->click();
    });
  });
  nav.open_comm_line(form);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(form.closed());
  // The variable began at 5 and the typed line added 1, so the console works on the runtime's own
  // variables.
  EXPECT_EQ(env.rt.vars().number("licznik"), 6);
}

TEST(CommLineView, WithoutThePhraseTheFormGoesBeforeAnythingIsTyped) {
  test::console_env env;
  env.set_phrase("abc def");
  ui::dialogs_navigator nav;
  comm_lib::comm_line form(env.rt, nav);
  test::when_modal([](QWidget* phrase) { button(phrase, "Rezygnacja")->click(); });
  nav.open_comm_line(form);  // returns: no console waits for input
  EXPECT_TRUE(form.closed());
  EXPECT_EQ(form.log(), "");
}

}  // namespace
}  // namespace hlv
