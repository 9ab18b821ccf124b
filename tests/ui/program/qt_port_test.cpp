#include "ui/program/qt_port.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "support/qt_app.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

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

using namespace std::chrono_literals;

// A window of the screens under a wait: counts how often it was drawn and pressed.
class counting_window : public QWidget {
 public:
  counting_window() {
    setGeometry(40, 40, 800, 600);
    button = new QPushButton(QStringLiteral("Opcje"), this);
    button->setGeometry(20, 20, 200, 60);
    QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
    show();
    QApplication::setActiveWindow(this);
    if (!QTest::qWaitForWindowExposed(this)) ADD_FAILURE() << "the window was not shown";
  }
  // A press as the window system delivers it, which a modal window blocks.
  void click_button() {
    QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, button->geometry().center());
  }
  std::atomic<int> paints = 0;
  int presses = 0;
  QPushButton* button;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter(this).fillRect(rect(), Qt::white);
  }
};

// Sleeps until `stop`, as a transfer that waits for a server does, but never past `most`.
void wait_until_stopped(std::atomic<bool>& stop, std::chrono::milliseconds most = 10s) {
  const auto until = std::chrono::steady_clock::now() + most;
  while (!stop && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
}

// While the work waits on a thread of its own, timers fire and windows are drawn on the
// screen's thread, the window under the wait takes no press, and "Przerwij" stops the work.
TEST(QtPortWait, ScreensStayDrawnAndPrzerwijStopsTheWork) {
  counting_window owner;
  ui::qt_port port;
  int ticks = 0;
  QTimer ticking;
  QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
  ticking.start(20);

  int ticks_seen = 0, paints_before = 0, paints_seen = 0;
  QString shown, after_press;
  bool button_big = false, centred = false, modal = false;
  QTimer::singleShot(100, [&] {
    paints_before = owner.paints;
    owner.update();
    // The window under the wait takes no press meanwhile.
    owner.click_button();
  });
  QTimer::singleShot(300, [&] {
    ticks_seen = ticks;
    paints_seen = owner.paints;
    ui::wait_window* w = port.current_wait();
    if (!w) return;
    shown = w->text();
    modal = QApplication::activeModalWidget() == w;
    button_big = w->stop_button()->height() >= ui::touch_height;
    centred = (w->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2;
    QPushButton* stop = test::button(w, "Przerwij");
    if (!stop) return;
    QTest::mouseClick(stop, Qt::LeftButton);
    after_press = w->text();
  });

  std::atomic<bool> stop = false;
  std::thread::id worker;
  QElapsedTimer t;
  t.start();
  port.wait_for(from_utf8("Łączenie z serwerem 127.0.0.1 (najwyżej 20 s)..."), stop, [&] {
    worker = std::this_thread::get_id();
    wait_until_stopped(stop);
  });
  const qint64 took = t.elapsed();

  EXPECT_TRUE(stop);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_GE(ticks_seen, 5);
  EXPECT_GT(paints_seen, paints_before);
  EXPECT_EQ(owner.presses, 0);
  owner.click_button();
  EXPECT_EQ(owner.presses, 1) << "a press reaches the window once the wait has ended";
  EXPECT_EQ(shown, QStringLiteral("Łączenie z serwerem 127.0.0.1 (najwyżej 20 s)..."));
  EXPECT_TRUE(modal);
  EXPECT_TRUE(button_big);
  EXPECT_TRUE(centred);
  EXPECT_EQ(after_press, QStringLiteral("Przerywanie..."));
  // The press ended the wait, long before the work's own limit of ten seconds.
  EXPECT_LT(took, 5000);
  EXPECT_EQ(port.current_wait(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A work that ends by itself ends the wait; what it throws reaches the caller.
TEST(QtPortWait, EndsWithTheWorkAndPassesOnWhatItThrows) {
  counting_window owner;
  ui::qt_port port;
  std::atomic<bool> stop = false;
  int runs = 0;
  port.wait_for("Pobieranie listy zlecen...", stop, [&] {
    std::this_thread::sleep_for(50ms);
    ++runs;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(stop);
  EXPECT_EQ(port.current_wait(), nullptr);
  EXPECT_THROW(port.wait_for("...", stop, [] { throw std::runtime_error("zerwane"); }),
               std::runtime_error);
  EXPECT_EQ(port.current_wait(), nullptr);
}

// What the work tells reaches the screen's thread: its notices become the wait window's text
// (clear_notice leaves it), its messages open over the wait window and their answers go back
// to the work.
TEST(QtPortWait, WorkNoticesAndMessagesReachTheScreen) {
  struct message_case {
    const char* name;
    hlv::buttons buttons;
    int timeout_ms;
    const char* press;  // nullptr: the box closes by its time
    answer expected;
  };
  const message_case cases[] = {
      {"Nie pressed", hlv::buttons::yes_no, 0, "Nie", answer::no},
      {"Ponów pressed", hlv::buttons::retry_cancel, 0, "Ponów", answer::retry},
      {"closes by its time", hlv::buttons::ok, 100, nullptr, answer::timeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    counting_window owner;
    ui::qt_port port;
    QString text_at_box, text_after_clear;
    QWidget* box_parent = nullptr;
    ui::wait_window* wait = nullptr;
    bool label_shown = true;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      timer->stop();
      timer->deleteLater();
      wait = port.current_wait();
      box_parent = box->parentWidget();
      text_at_box = wait ? wait->text() : QString();
      label_shown = port.notice_window()->isVisible();
      if (c.press) test::button(box, c.press)->click();
    });
    timer->start(10);

    std::atomic<bool> stop = false;
    answer got = answer::ok;
    std::atomic<bool> cleared = false;
    port.wait_for("Czekanie na serwer...", stop, [&] {
      port.show_notice({from_utf8("Pobieranie z_004702.zlc (najwyżej 60 s)...")});
      got = port.show_message(
          {"Serwer nie odpowiada.", from_utf8("Błąd"), c.buttons, icon::exclamation, c.timeout_ms});
      port.clear_notice();
      // The clear and a later look are queued in order: the text stays.
      QMetaObject::invokeMethod(
          &owner,
          [&] {
            text_after_clear = port.current_wait() ? port.current_wait()->text() : QString();
            cleared = true;
          },
          Qt::QueuedConnection);
      while (!cleared) std::this_thread::sleep_for(5ms);
    });
    EXPECT_EQ(got, c.expected);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(box_parent, wait);
    EXPECT_EQ(text_at_box, QStringLiteral("Pobieranie z_004702.zlc (najwyżej 60 s)..."));
    EXPECT_EQ(text_after_clear, QStringLiteral("Pobieranie z_004702.zlc (najwyżej 60 s)..."));
    EXPECT_FALSE(label_shown) << "the work's notice went to the notice window";
  }
}

// A wait that the work of another begins runs on that work's thread, shows its text in the
// same window, and "Przerwij" stops both.
TEST(QtPortWait, AWaitInsideAWaitRunsOnTheWorksThread) {
  counting_window owner;
  ui::qt_port port;
  QString shown;
  int windows = 0;
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    ui::wait_window* w = port.current_wait();
    if (!w || w->text() != QStringLiteral("Wysyłanie z_004702.zlc...")) return;
    timer->stop();
    timer->deleteLater();
    shown = w->text();
    for (QWidget* t : QApplication::topLevelWidgets())
      windows += qobject_cast<ui::wait_window*>(t) && t->isVisible() ? 1 : 0;
    QTest::mouseClick(w->stop_button(), Qt::LeftButton);
  });
  timer->start(10);

  std::atomic<bool> outer_stop = false, inner_stop = false;
  std::thread::id outer_thread, inner_thread;
  bool outer_saw_stop = false;
  port.wait_for("Zapisywanie...", outer_stop, [&] {
    outer_thread = std::this_thread::get_id();
    port.wait_for(from_utf8("Wysyłanie z_004702.zlc..."), inner_stop, [&] {
      inner_thread = std::this_thread::get_id();
      wait_until_stopped(inner_stop);
    });
    outer_saw_stop = outer_stop;
  });
  EXPECT_NE(outer_thread, std::this_thread::get_id());
  EXPECT_EQ(inner_thread, outer_thread);
  EXPECT_EQ(shown, QStringLiteral("Wysyłanie z_004702.zlc..."));
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(inner_stop);
  EXPECT_TRUE(outer_saw_stop);
}

// A wait begun on the screen's thread while another runs (a timer's work) opens its window
// over the first one; when it ends, the first one is in front again and still stops its work.
TEST(QtPortWait, AWaitBegunMeanwhileOnTheScreensThreadOpensOverTheFirst) {
  counting_window owner;
  ui::qt_port port;
  ui::wait_window *first = nullptr, *second = nullptr, *front_after = nullptr;
  QWidget* second_over = nullptr;
  std::thread::id second_thread;
  std::atomic<bool> stop = false, second_stop = false, looked = false;
  QTimer::singleShot(50, [&] {
    first = port.current_wait();
    // Looks at the screen while the second wait runs: its work ends only after the look.
    QTimer::singleShot(0, [&] {
      second = port.current_wait();
      if (second) second_over = second->parentWidget();
      looked = true;
    });
    port.wait_for("Drugie czekanie...", second_stop, [&] {
      second_thread = std::this_thread::get_id();
      wait_until_stopped(looked, 5s);
    });
    front_after = port.current_wait();
    if (front_after) QTest::mouseClick(front_after->stop_button(), Qt::LeftButton);
  });
  port.wait_for("Pierwsze czekanie...", stop, [&] { wait_until_stopped(stop); });
  ASSERT_NE(first, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second_over, first);
  EXPECT_EQ(front_after, first);
  EXPECT_NE(second_thread, std::this_thread::get_id());
  EXPECT_NE(second_thread, std::thread::id());
  EXPECT_TRUE(looked);
  EXPECT_TRUE(stop);
  EXPECT_FALSE(second_stop);
}

// Work beside the screens runs on a thread of its own while the screen's thread goes on (its
// timers fire), its notices and messages reach the screen, and `done` runs on the screen's
// thread; finish_beside waits for it with the event loop running.
TEST(QtPortBeside, WorkRunsOffTheScreenThreadAndDoneOnIt) {
  counting_window owner;
  ui::qt_port port;
  std::atomic<bool> ticked = false;
  QTimer ticking;
  QObject::connect(&ticking, &QTimer::timeout, [&] { ticked = true; });
  ticking.start(20);

  std::thread::id work_thread, done_thread;
  bool saw_tick = false;
  answer got = answer::ok;
  int dones = 0;
  port.run_beside(
      [&] {
        work_thread = std::this_thread::get_id();
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!ticked && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(5ms);
        saw_tick = ticked;
        port.show_notice({"Wysylanie czekajacych przyjec (1)..."});
        got = port.show_message({"?", "Pytanie", hlv::buttons::ok, icon::none, 50});
      },
      [&] {
        done_thread = std::this_thread::get_id();
        ++dones;
      });
  // Returns at once: the caller's screen stays in use.
  EXPECT_EQ(dones, 0);
  port.finish_beside();
  EXPECT_EQ(dones, 1);
  EXPECT_NE(work_thread, std::this_thread::get_id());
  EXPECT_EQ(done_thread, std::this_thread::get_id());
  EXPECT_TRUE(saw_tick);
  EXPECT_EQ(got, answer::timeout);
  EXPECT_TRUE(port.notice_window()->isVisible());
  EXPECT_EQ(port.notice_window()->accessibleName(),
            QStringLiteral("Wysylanie czekajacych przyjec (1)..."));
  port.clear_notice();
}

}  // namespace
}  // namespace hlv
