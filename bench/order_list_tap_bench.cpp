// From a tap on an advisor's tile on the board to the order list drawn with its rows: the
// board, the navigator and the list's window as the program has them (the offscreen platform
// unless a display is asked for), the list fetched from the local share. Timed side by side
// with what the same work costs as plain programs, `cp` of the list and `wc -l` of the copy:
// "ratio" is the tap's median time over theirs (aim: 1.5 or less), at 100 000 and 1 000 000
// orders. The office wrote the list an hour ago; in the second row of each size it writes it
// again before every tap, so that every tap copies it whole, and "ratio_synced" sets the tap
// beside `cp`, `sync` of the copy and `wc -l`. The tap's copy reaches the disk after the list
// is drawn; as at a person's pace, the next tap and the plain programs start once it has.
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "family/files/file_copy.h"
#include "support/intake_env.h"
#include "support/order_list_line.h"
#include "ui/intake/main_t_view.h"
#include "ui/kit/touch.h"
#include "ui/program/navigator.h"

namespace {

std::string order_list_text(int n) {
  std::string text;
  text.reserve(static_cast<std::size_t>(n) * 210);
  char date[16];
  for (int i = 0; i < n; ++i) {
    std::snprintf(date, sizeof date, "2026.%02d.%02d", 1 + i % 12, 1 + i % 28);
    text +=
        hlv::test::order_list_line({.zlecenie = 1 + i % 999999,
                                    .serwis = 1 + i % 9,
                                    .dataw = date,
                                    .pozycja = i % 1000,
                                    .nr_rej_pl = "WA " + std::to_string(10000 + (i * 7919) % 90000),
                                    .marka = "Skoda Octavia 1.6 TDI",
                                    .rodzaj = "ODC"[i % 3],
                                    .uzytkownik = 1000 + i % 90000}) +
        "\r\n";
  }
  return text;
}

// Notes when the grid has painted rows (the paint done, as the next turn of the event loop
// finds it) and then ends the list with Escape, as the advisor would.
struct drawn_watch : QObject {
  double drawn = 0;
  bool armed = false;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (armed && e->type() == QEvent::Paint) {
      auto* grid = qobject_cast<QTableView*>(o->parent());
      if (grid && grid->model() && grid->model()->rowCount() > 0) {
        armed = false;
        QTimer::singleShot(0, [this] {
          drawn = hlv::bench::seconds();
          if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
        });
      }
    }
    return false;
  }
};

void BM_TapUntilListDrawn(benchmark::State& state) {
  hlv::test::intake_env env;
  env.use_share();
  env.put_in_share("zlecenia.txt", order_list_text(static_cast<int>(state.range(0))));
  const bool changes = state.range(1) != 0;
  const std::filesystem::path source = env.share.path() / "zlecenia.txt";
  auto written = std::filesystem::last_write_time(source) - std::chrono::hours(1);
  std::filesystem::last_write_time(source, written);
  const std::string copy = (env.tmp / "copy.txt").string();
  hlv::ui::navigator nav(env.rt);
  hlv::main_t model(env.rt, nav);
  hlv::ui::main_t_view board(model);
  board.resize(1024, 720);
  board.start();
  board.show();
  QApplication::processEvents();
  drawn_watch watch;
  qApp->installEventFilter(&watch);
  hlv::ui::tile_button* tile = board.tile(2);
  QPoint face = tile->face_rect().center();
  std::vector<double> tap, plain, synced;
  for (auto _ : state) {
    if (changes) {
      written += std::chrono::seconds(1);
      std::filesystem::last_write_time(source, written);
    }
    watch.armed = true;
    double t0 = hlv::bench::seconds();
    // Returns when the list has closed again.
    QTest::mouseClick(tile, Qt::LeftButton, {}, face);
    hlv::wait_for_fetched_copies(env.rt);
    double t1 = hlv::bench::seconds();
    hlv::bench::run_program({"cp", source.string(), copy});
    hlv::bench::run_program({"wc", "-l", copy});
    double t3 = hlv::bench::seconds();
    plain.push_back(t3 - t1);
    if (changes) {
      hlv::bench::run_program({"sync", copy});
      synced.push_back(hlv::bench::seconds() - t1);
    }
    if (watch.drawn < t0) state.SkipWithError("the list was not drawn");
    tap.push_back(watch.drawn - t0);
    state.SetIterationTime(tap.back());
  }
  qApp->removeEventFilter(&watch);
  state.counters["tap_ms"] = hlv::bench::median(tap) * 1e3;
  state.counters["cp_wc_ms"] = hlv::bench::median(plain) * 1e3;
  state.counters["ratio"] = hlv::bench::median(tap) / hlv::bench::median(plain);
  if (changes)
    state.counters["ratio_synced"] = hlv::bench::median(tap) / hlv::bench::median(synced);
}
BENCHMARK(BM_TapUntilListDrawn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(15);
BENCHMARK(BM_TapUntilListDrawn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  hlv::ui::apply_touch_style();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
