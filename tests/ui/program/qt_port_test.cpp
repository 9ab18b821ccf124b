/*
 * Shows message boxes and notices through a real qt_port and checks both what appears on screen
 * and what the caller gets back. show_message holds its caller until the box is gone, so each test
 * first gives when_modal a callback that reads or answers the box from inside that call. Notices
 * share one window, fetched once from notice_window and looked at again after each show_notice.
 */
#include "ui/program/qt_port.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "support/qt_app.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

TEST(QtPort, MessageBoxClosesByItselfAfterItsTime) {
  ui::qt_port port;
  QString title, text;
  QStringList buttons;
  // The box can only be inspected while show_message is running, so the callback copies its texts
  // into the locals for the checks below. It presses nothing, which leaves the 300 ms limit as the
  // only way out.
  test::when_modal([&](QWidget* w) {
    title = w->windowTitle();
    text = static_cast<QMessageBox*>(w)->text();
    for (auto* b : w->findChildren<QPushButton*>()) buttons << b->accessibleName();
  });
  QElapsedTimer t;
  t.start();
  answer a = port.show_message({from_utf8("Nic z tego, spróbuj jeszcze raz"),
                                from_utf8("Nic z tego..."), hlv::buttons::ok, icon::none, 300});
  EXPECT_EQ(a, answer::timeout);
  // The bound is 50 ms under the 300 asked for, to allow for a timer that fires slightly early.
  // There is no upper bound, because a busy machine may be late.
  EXPECT_GE(t.elapsed(), 250);
  EXPECT_EQ(title, QStringLiteral("Nic z tego..."));
  EXPECT_EQ(text, QStringLiteral("Nic z tego, spróbuj jeszcze raz"));
  EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

TEST(QtPort, AnswersByTheButtonPressed) {
  ui::qt_port port;
  test::when_modal([](QWidget* w) {
    for (auto* b : w->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Nie")) b->click();
  });
  EXPECT_EQ(port.show_message({"?", "Pytanie", hlv::buttons::yes_no, icon::question, 0}),
            answer::no);
  // No button is clicked here: Escape alone has to count as the cancel button.
  test::when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(port.show_message({"?", "Pytanie", hlv::buttons::ok_cancel, icon::question, 0}),
            answer::cancel);
}

TEST(QtPort, NoticeTakesNoFocusAndGoesAwayByTimeOrKey) {
  QWidget owner;
  owner.show();
  // With the owner active beforehand, the later check that the notice is not the active window
  // shows that it took nothing away.
  QApplication::setActiveWindow(&owner);
  ui::qt_port port;
  port.show_notice({"Gotowe...", 150, false});
  QWidget* n = port.notice_window();
  EXPECT_TRUE(n->isVisible());
  EXPECT_TRUE(n->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(n->accessibleName(), QStringLiteral("Gotowe..."));
  EXPECT_NE(QApplication::activeWindow(), n);
  // Twice the notice's 150 ms, so its time has surely run out.
  QTest::qWait(300);
  EXPECT_FALSE(n->isVisible());

  // Time 0 means no time limit, so the notice is still there after 50 ms. The key then goes to the
  // owner, not to the notice, and must still remove it.
  port.show_notice({"Czekaj...", 0, false});
  QTest::qWait(50);
  EXPECT_TRUE(n->isVisible());
  QTest::keyClick(&owner, Qt::Key_Space);
  EXPECT_FALSE(n->isVisible());

  // A waiting notice holds the caller for its time.
  QElapsedTimer t;
  // No events are processed between the return and the last check, so the notice must already be
  // hidden when show_notice comes back.
  t.start();
  port.show_notice({"transfer", 200, true});
  EXPECT_GE(t.elapsed(), 150);
  EXPECT_FALSE(n->isVisible());
}

// A notice longer than the window breaks into lines of the window's width instead of being
// cut; a short one stays one line.
TEST(QtPort, LongNoticeBreaksIntoLinesWithinTheWindow) {
  QWidget owner;
  owner.setGeometry(0, 0, 700, 500);
  owner.show();
  QApplication::setActiveWindow(&owner);
  ui::qt_port port;
  auto* n = static_cast<QLabel*>(port.notice_window());
  // A wrapped label is whole when the height its text needs at the present width fits; a single
  // line is whole when its preferred width fits.
  auto shown_whole = [&] {
    return n->wordWrap() ? n->heightForWidth(n->width()) <= n->height()
                         : n->sizeHint().width() <= n->width();
  };
  // Eight times 52 characters make 416, far too many for one line in a window 700 pixels wide.
  std::string long_text;
  for (int i = 0; i < 8; ++i) long_text += "Łączenie z serwerem 127.0.0.1:2121 (najwyżej 20 s). ";
  port.show_notice({from_utf8(long_text), 0, false});
  EXPECT_TRUE(shown_whole());
  EXPECT_LE(n->width(), owner.frameGeometry().width());
  EXPECT_GT(n->height(), 2 * n->fontMetrics().height());

  // The same label held the long text just before, so wrapping has to be switched off again.
  port.show_notice({"Gotowe...", 0, false});
  EXPECT_TRUE(shown_whole());
  EXPECT_FALSE(n->wordWrap());
  // A notice with time 0 would otherwise stay up at the end of the test.
  port.clear_notice();
}

}  // namespace
}  // namespace hlv
