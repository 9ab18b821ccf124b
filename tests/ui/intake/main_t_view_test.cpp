/*
 * Drives the board of advisor tiles with clicks, keys and timer rounds, on a model over a runtime
 * in a temporary folder. A test sets the runtime's variables, builds the view on the model and
 * calls start(); later changes show only at the next activation or timer round. Taps end in a
 * navigator that just notes them. The outbox tests put a record in the folder of slot 2, then wait
 * for that tile's badge to clear and the file to reach the share. Where a test needs another port,
 * it builds its own runtime and board.
 */
#include "ui/intake/main_t_view.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "intake/intake_record.h"
#include "support/qt_app.h"
#include "support/test_env.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"
#include "ui/program/qt_port.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

// Both calls return at once, so for the board the list or the options window is already closed
// again and its next activation follows directly.
struct counting_navigator : board_navigator {
  std::vector<int> lists;
  int options = 0;
  void open_order_list(int slot) override { lists.push_back(slot); }
  void open_options() override { ++options; }
};

struct board_fixture : ::testing::Test {
  // The members, the model among them, are built before this body runs, so the model can see these
  // variables only when it reads them later.
  board_fixture() {
    env.rt.vars().set("ver_nr", std::string("v.1.03"));
    env.rt.vars().set("line_adr1", std::string("Serwis"));
    create_advisors(env.rt);
    create_connection(env.rt);
  }
  test::test_env env;
  counting_navigator nav;
  main_t model{env.rt, nav};
};

TEST_F(board_fixture, ShowsCaptionTilesAndNames) {
  ui::main_t_view view(model);
  view.start();
  // The caption is put together from ver_nr and line_adr1, here "v.1.03" and "Serwis".
  EXPECT_EQ(view.windowTitle(), QStringLiteral("HLV_KPR_T  (v.1.03)     Serwis      >N"));
  EXPECT_EQ(view.tile(1)->face(), QColor(0, 255, 255));
  EXPECT_EQ(view.tile(3)->line1(), QStringLiteral("Pchła"));
  EXPECT_EQ(view.tile(3)->accessibleName(), QStringLiteral("Pchła Szachrajka"));
  // A slot with no name to show keeps its tile, with a plain grey face and an empty first line.
  EXPECT_EQ(view.tile(4)->face(), QColor(240, 240, 240));
  EXPECT_EQ(view.tile(4)->line1(), QString());
  EXPECT_EQ(view.tile(12)->shadow(), QColor(127, 127, 127));
  EXPECT_FALSE(view.isMaximized());
  auto* options = view.findChild<QPushButton*>();
  // Without this check a board with no buttons at all would pass the loop below.
  ASSERT_NE(options, nullptr);
  for (auto* b : view.findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->accessibleName().isEmpty());
    EXPECT_GE(b->minimumHeight(), ui::touch_height);
  }
}

TEST_F(board_fixture, TapOnTheFaceOpensTheListAndTheShadowDoesNot) {
  ui::main_t_view view(model);
  view.resize(1024, 720);
  view.start();
  // Lets the pending layout run first; the face rectangle read next depends on the tile's final
  // size.
  QApplication::processEvents();
  ui::tile_button* t = view.tile(2);
  QRect face = t->face_rect();
  QTest::mouseClick(t, Qt::LeftButton, {}, face.center());
  // Four pixels below the top edge still counts as the face, while three pixels past the lower
  // right corner is the shadow. Three taps therefore give two openings of slot 2.
  QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(face.center().x(), face.top() + 4));
  QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(face.right() + 3, face.bottom() + 3));
  EXPECT_EQ(nav.lists, (std::vector<int>{2, 2}));
  // The slot number padded to six digits names its folder, so 2 gives doks_000002.
  EXPECT_TRUE(std::filesystem::is_directory(env.tmp / "doks_000002"));
}

TEST_F(board_fixture, EscapeEndsFromAnyControl) {
  ui::main_t_view view(model);
  view.start();
  QApplication::setActiveWindow(&view);
  QSignalSpy finished(&view, &ui::main_t_view::finished);
  auto buttons = view.findChildren<QPushButton*>();
  ASSERT_FALSE(buttons.isEmpty());
  buttons.front()->setFocus();
  // Sent to the button that has the focus, not to the window: the key must end the work from there
  // as well, and finished must come exactly once.
  QTest::keyClick(buttons.front(), Qt::Key_Escape);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(model.closed());
}

TEST_F(board_fixture, FullScreenMaximisesAtEveryActivation) {
  env.rt.vars().set("con_full", std::string("T"));
  ui::main_t_view view(model);
  view.start();
  EXPECT_TRUE(view.isMaximized());
  // Undoes the first maximising, so that the last check can hold only if coming back from the
  // options maximises the window again.
  view.showNormal();
  for (auto* b : view.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Opcje")) b->click();
  EXPECT_EQ(nav.options, 1);
  EXPECT_TRUE(view.isMaximized());
}

TEST_F(board_fixture, CloseRequestEndsTheWorkAndNoWindowButtonIsAskedFor) {
  ui::main_t_view view(model);
  QSignalSpy finished(&view, &ui::main_t_view::finished);
  view.start();
  const Qt::WindowFlags flags = view.windowFlags();
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  // Neither hint may be present, so a single one of these bits is enough to fail.
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
  // A window manager's close button or Alt+F4: the board does not just hide.
  view.close();
  EXPECT_TRUE(model.closed());
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(view.isVisible());
}

// Tells what was on screen when a message came.
struct watching_port : recording_port {
  std::function<void()> on_message;
  answer show_message(const message& m) override {
    // Runs before the base class answers, so the callback sees the screen as it is while the
    // question is still open. An empty callback is skipped.
    if (on_message) on_message();
    return recording_port::show_message(m);
  }
};

TEST_F(board_fixture, IsOnScreenBeforeThePictureQuestion) {
  watching_port port;
  // The board needs a runtime that talks to the watching port. What the fixture set belongs to the
  // other runtime, so the version, advisors and connection are set up again here.
  runtime rt(port, env.clk, env.tmp.path());
  rt.vars().set("ver_nr", std::string("v.1.03"));
  create_advisors(rt);
  create_connection(rt);
  rt.vars().set("inst_host", std::string("127.0.0.1:9"));
  // Queued before start(), because the question is asked and answered inside that call.
  port.answer_next(answer::no);
  main_t board(rt, nav);
  ui::main_t_view view(board);
  QString seen;
  port.on_message = [&] {
    // A visible window formats as 1, so "1 Czerwony" means that the window was up and tile 1 had
    // its name. If no message came, seen would stay empty.
    seen = QStringLiteral("%1 %2").arg(view.isVisible()).arg(view.tile(1)->line1());
  };
  view.start();
  EXPECT_EQ(port.messages().size(), 1u);
  EXPECT_EQ(seen, QStringLiteral("1 Czerwony"));
}

TEST_F(board_fixture, LongNamesAreCutNotShrunk) {
  ui::main_t_view view(model);
  view.resize(1024, 768);
  view.start();
  ui::tile_button* t = view.tile(2);
  // The short name gives the font sizes that the long one is measured against. A changed advisor
  // reaches the tile when the model is activated.
  set_advisor(env.rt, 2, {"Jan", "Kowalski", 2, 2});
  model.activate();
  const double first = t->line_font(1).pointSizeF();
  const QFont usual = t->line_font(2);
  set_advisor(env.rt, 2, {"Jan", std::string(100, 'W'), 2, 2});
  model.activate();
  // The first name keeps its size; the long one shrinks only so far, then is cut.
  EXPECT_EQ(t->line_font(1).pointSizeF(), first);
  EXPECT_GE(t->line_font(2).pointSizeF(), ui::touch_font_pt);
  EXPECT_LT(t->line_font(2).pointSizeF(), usual.pointSizeF());
  EXPECT_TRUE(t->shown_line(2).endsWith(QChar(0x2026))) << t->shown_line(2).toStdString();
  // The shortened line must leave at least 20 pixels of the face's width free.
  EXPECT_LE(QFontMetrics(t->line_font(2)).horizontalAdvance(t->shown_line(2)),
            t->face_rect().width() - 20);
  // Only the painted text is cut; the accessible name still holds all hundred letters.
  EXPECT_EQ(t->accessibleName(), QStringLiteral("Jan ") + QString(100, QLatin1Char('W')));
}

TEST_F(board_fixture, ExposesItselfAsAWindowWithItsCaption) {
  ui::main_t_view view(model);
  view.start();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Window);
  EXPECT_EQ(a->text(QAccessible::Name), view.windowTitle());
  EXPECT_TRUE(view.windowTitle().startsWith(QStringLiteral("HLV_KPR_T")));
}

// The outbox while the board is shown: each tile's badge counts what waits, and the timer's
// rounds (every con_nad seconds) send it and take the badge away.
TEST_F(board_fixture, BadgesCountWhatWaitsAndTheTimerSendsIt) {
  test::temp_folder share;
  std::filesystem::create_directories(env.tmp / "doks_000002");
  intake_state s;
  s.order = 4711;
  // Written before the view starts, so the first drawing already has one record to count.
  ASSERT_TRUE(write_intake_record(env.tmp / "doks_000002", s, env.clk.now()));
  env.rt.vars().set("con_nad", 1.0);
  ui::main_t_view view(model);
  view.resize(1024, 720);
  view.start();  // no exchange yet: the record waits
  QApplication::processEvents();
  EXPECT_EQ(view.tile(2)->waiting(), 1);
  EXPECT_EQ(view.tile(1)->waiting(), 0);
  EXPECT_TRUE(view.tile(2)->accessibleDescription().endsWith(QStringLiteral(": 1")));
  QRect badge = view.tile(2)->badge_rect();
  QPoint inside(badge.left() + 5, badge.center().y());  // in the red ring, beside the digits
  QImage shot = view.tile(2)->grab().toImage();
  EXPECT_EQ(shot.pixelColor(inside), QColor(200, 0, 0));
  EXPECT_GE(view.tile(2)->badge_rect().height(), 40);
  // The period is con_nad in seconds, so 1.0 gives an interval of 1000 milliseconds.
  ASSERT_TRUE(view.outbox_timer()->isActive());
  EXPECT_EQ(view.outbox_timer()->interval(), 1000);

  // The share becomes reachable only now, so the record can leave only in a later timer round, not
  // in start().
  env.rt.vars().set("con_lok", 1.0);
  env.rt.vars().set("con_pth", share.path().string());
  // Changed while the timer runs: the round must pick up the new period, taking the interval from
  // 1000 to 2000. The wait of 3000 milliseconds leaves room for the first round, which still comes
  // after one second.
  env.rt.vars().set("con_nad", 2.0);
  // QTRY_COMPARE would tell QtTest's log, not the test, that it failed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.tile(2)->waiting() == 0; }, 3000));
  EXPECT_TRUE(std::filesystem::exists(share / "z_004711.zlc"));
  EXPECT_EQ(view.outbox_timer()->interval(), 2000);
  shot = view.tile(2)->grab().toImage();
  // The same point that was red while the badge was shown; it must have another colour once
  // nothing waits.
  EXPECT_NE(shot.pixelColor(inside), QColor(200, 0, 0));
}

// With the program's own port the round runs beside the board: the board is drawn with what
// waits at once, and draws again when the round has ended and told the board.
TEST_F(board_fixture, RedrawsWhenTheRoundBesideItHasEnded) {
  test::temp_folder share;
  std::filesystem::create_directories(env.tmp / "doks_000002");
  intake_state s;
  s.order = 4711;
  ASSERT_TRUE(write_intake_record(env.tmp / "doks_000002", s, env.clk.now()));
  env.rt.vars().set("con_lok", 1.0);
  env.rt.vars().set("con_pth", share.path().string());
  ui::qt_port port;
  // Built from the fixture's runtime after the share's variables have been set there, so the round
  // started by start() has somewhere to send the record.
  runtime rt(env.rt, port);
  main_t board(rt, nav);
  ui::main_t_view view(board);
  view.start();
  // The round's end is told on the screen's thread, which has not looked for it yet.
  EXPECT_EQ(view.tile(2)->waiting(), 1);
  EXPECT_TRUE(board.busy_beside());
  // qWaitFor handles events while it waits, and that is what lets the news of the round's end
  // reach the board; a plain sleep on this thread would hold it back.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.tile(2)->waiting() == 0; }, 5000));
  EXPECT_FALSE(board.busy_beside());
  EXPECT_TRUE(std::filesystem::exists(share / "z_004711.zlc"));
  // With nothing left waiting, the description ends with the slot's own text again instead of a
  // count such as ": 1".
  EXPECT_TRUE(view.tile(2)->accessibleDescription().endsWith(QStringLiteral("Doradca 2")));
  port.finish_beside();
}

}  // namespace
}  // namespace hlv
