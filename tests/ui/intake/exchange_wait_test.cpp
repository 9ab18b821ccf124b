// The screens while the exchange's server accepts connections and never answers, with the
// program's own port: the board stays in use during its outbox round, the card's opening
// keeps every window drawn, and "Przerwij" ends the opening at once.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "exchange/exchange_step.h"
#include "intake/akt_zlec.h"
#include "intake/intake_record.h"
#include "intake/main_t.h"
#include "support/qt_app.h"
#include "support/servers.h"
#include "support/test_env.h"
#include "ui/intake/main_t_view.h"
#include "ui/program/qt_port.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

struct silent_exchange : ::testing::Test {
  silent_exchange() {
    create_advisors(env.rt);
    create_connection(env.rt);
    env.rt.vars().set("tb_wyn", array(14, 2, 0.0));
    env.rt.vars().set("con_on", 1.0);
    env.rt.vars().set("con_name", "127.0.0.1:" + std::to_string(silent.port()));
    env.rt.vars().set("con_uid", std::string("serwis"));
    env.rt.vars().set("net_connect_timeout", 20.0);
    fs::create_directories(env.tmp / "doks_000002");
  }
  test::test_env env;
  test::silent_listener silent;
  ui::qt_port port;
};

// The pauses between the ticks of a 20 ms timer of the screen's thread: a screen that waits for
// the server on its own thread has one pause as long as the wait.
struct ticks {
  QTimer timer;
  clock_type::time_point last = clock_type::now();
  std::vector<double> gaps_ms;
  ticks() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto now = clock_type::now();
      gaps_ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    timer.start();
  }
  std::size_t count() const { return gaps_ms.size(); }
  // Nine pauses in ten at most this long, so that a machine busy with other tests does not
  // decide; a frozen screen has few pauses, all long.
  double usual_ms() const {
    std::vector<double> g = gaps_ms;
    std::sort(g.begin(), g.end());
    return g.empty() ? 1e9 : g[g.size() * 9 / 10];
  }
  double longest_ms() const {
    return gaps_ms.empty() ? 1e9 : *std::max_element(gaps_ms.begin(), gaps_ms.end());
  }
};

TEST_F(silent_exchange, BoardTakesATapWhileItsRoundWaitsForTheServer) {
  intake_state s;
  s.order = 4711;
  ASSERT_TRUE(write_intake_record(env.tmp / "doks_000002", s, env.clk.now()));
  struct : board_navigator {
    std::vector<int> lists;
    void open_order_list(int slot) override { lists.push_back(slot); }
    void open_options() override {}
  } nav;
  runtime rt(env.rt, port);
  main_t board(rt, nav);
  ui::main_t_view view(board);
  view.resize(1024, 720);
  view.start();
  ASSERT_TRUE(board.busy_beside());
  ticks t;
  QTest::qWait(300);
  ui::tile_button* tile = view.tile(2);
  QTest::mouseClick(tile, Qt::LeftButton, {}, tile->face_rect().center());
  EXPECT_EQ(nav.lists, std::vector<int>{2});
  EXPECT_TRUE(board.busy_beside());  // the tap did not wait for the round
  EXPECT_GE(t.count(), 8u);
  EXPECT_LT(t.usual_ms(), 100);
  EXPECT_LT(t.longest_ms(), 500);
  stop_steps_beside(rt);
  port.finish_beside();
  EXPECT_FALSE(board.busy_beside());
  EXPECT_TRUE(fs::exists(env.tmp / "doks_000002" / "z_004711.zlc"));  // it waits for later
}

TEST_F(silent_exchange, CardOpeningKeepsTheScreenDrawnAndStopsAtOnce) {
  struct : card_navigator {
    void open_checklist() override {}
  } nav;
  runtime rt(env.rt, port);
  set_advisor(rt, 2, {"Jan", "Nowak", 7, 2});
  c_zlec rows;
  akt_zlec card(rt, rows, nav, 4711, 2);
  QWidget under;
  under.resize(400, 300);
  under.show();
  int paints = 0;
  struct painted : QObject {
    int* n;
    explicit painted(int* c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*n;
      return false;
    }
  } counter(&paints);
  under.installEventFilter(&counter);
  ticks t;
  clock_type::time_point pressed{};
  // After a while, the advisor presses "Przerwij"; then the card's box goes by its OK.
  QTimer::singleShot(400, [&] {
    under.update();
    for (QWidget* w : QApplication::topLevelWidgets())
      for (auto* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("Przerwij")) {
          pressed = clock_type::now();
          QTest::mouseClick(b, Qt::LeftButton);
          return;
        }
  });
  QTimer boxes;
  QObject::connect(&boxes, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  boxes.start(50);
  auto t0 = clock_type::now();
  card.open();
  auto returned = clock_type::now();
  ASSERT_NE(pressed, clock_type::time_point{}) << "no Przerwij shown";
  EXPECT_LT(std::chrono::duration<double>(returned - t0).count(), 5.0);
  // At once: a 20 s connection time-out is not waited for.
  EXPECT_LT(std::chrono::duration<double>(returned - pressed).count(), 1.0);
  EXPECT_GE(t.count(), 10u);
  EXPECT_LT(t.usual_ms(), 100);
  EXPECT_LT(t.longest_ms(), 500);
  EXPECT_GE(paints, 1);
  EXPECT_TRUE(fs::exists(env.tmp / "doks_000002" / "z_004711.zlc"));  // it waits for later
}

}  // namespace
}  // namespace hlv
