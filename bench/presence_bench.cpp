// The presence register of a large workshop after years: 100 000 registrations. A registration
// (the employee's last step of the day looked up and the new one appended under the table
// lock), the day list rebuilt by the 20-second refresh, and the administrator's browser
// opened on it. Aim, so that the terminal answers at once: a registration under 10 ms, the
// refresh of a day of 200 registrations under 100 ms, the browser under 0.5 s (the debug
// build gives about 2 ms, 55 ms and 0.35 s).
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>

#include "dialogs/worktime/admin_opc.h"
#include "dialogs/worktime/presence.h"
#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/detail/table_file.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"

namespace {

namespace fs = std::filesystem;
constexpr int records = 100000;

struct fixture {
  fixture() {
    std::string tmpl = (fs::temp_directory_path() / "hlv_bench_XXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    std::vector<hlv::record> rows;
    hlv::date first{2020, 1, 1};
    for (int i = 0; i < records; ++i) {
      // Forty employees, five steps a day each day.
      hlv::date d = hlv::date::from_days(first.days() + std::chrono::days{i / 200});
      std::string user = "U" + std::to_string(i % 40);
      user.resize(4, ' ');
      rows.push_back({user, hlv::datetime{d, 6 + (i % 200) / 40 * 2, i % 60, 0},
                      std::string((i / 40) % 2 ? "O" : "I")});
    }
    hlv::table_file::write_new(folder / "lob.dbf", hlv::lob_structure(), "", rows);
  }
  ~fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
};

fixture& data() {
  static fixture f;
  return f;
}

struct run {
  run() : rt(ui, clk, data().folder) {
    hlv::create_table_access_globals(rt);
    hlv::open_lob(rt);
  }
  hlv::recording_port ui;
  hlv::fixed_clock clk{hlv::datetime{hlv::date{2021, 5, 11}, 8, 0, 0}};
  hlv::runtime rt;
};

void BM_Registration(benchmark::State& state) {
  run r;
  long step = 0;
  for (auto _ : state) {
    r.rt.vars().set("has_user", std::string("NEW") + static_cast<char>('A' + step % 20));
    r.clk.advance_seconds(61);
    benchmark::DoNotOptimize(hlv::rej_ob(r.rt, (step / 20) % 2 ? "O" : "I"));
    ++step;
  }
}
BENCHMARK(BM_Registration)->Unit(benchmark::kMillisecond);

void BM_DayListRefresh(benchmark::State& state) {
  run r;
  for (auto _ : state) benchmark::DoNotOptimize(hlv::ref_ob(r.rt));
}
BENCHMARK(BM_DayListRefresh)->Unit(benchmark::kMillisecond);

void BM_BrowserOpens(benchmark::State& state) {
  run r;
  for (auto _ : state) {
    hlv::admin_opc browser(r.rt);
    benchmark::DoNotOptimize(browser.row(browser.current_row()));
  }
}
BENCHMARK(BM_BrowserOpens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
