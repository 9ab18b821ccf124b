// The order list must answer every key press at once, also with a very long list. Loading
// 100 000 and 1 000 000 orders is timed side by side with `wc -l` over the same file: "ratio"
// is the load's median time over that of `wc -l` (aim: 3 or less), "memory" the most memory
// the load took, over the file's size (aim: 1 or less). A search key press at 100 000 orders
// (aim: under 50 microseconds), and writing and reading back one intake record (aim: under
// 20 microseconds).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "intake/intake_record.h"
#include "intake/zlecenia.h"
#include "support/order_list_line.h"

namespace {

namespace fs = std::filesystem;

constexpr int order_count = 100'000;

// A list as the office writes it: every line full 208 columns and CR LF.
std::string order_list_text(int n) {
  static const char* makes[] = {"Skoda Octavia 1.6 TDI", "Volkswagen Passat B8 2.0 TDI",
                                "Toyota Corolla 1.8 Hybrid", "Fiat Ducato 2.3 MultiJet",
                                "MAN TGX 18.440"};
  static const char* names[] = {"Jan Kowalski", "Anna Nowak", "Łukasz Wiśniewski",
                                "Przedsiębiorstwo Handlowo-Usługowe \"Żuraw\" Sp. z o.o."};
  static const char* regions[] = {"WA", "WX", "KR", "GD", "PO", "WR", "LU", "SK"};
  std::mt19937 rng(7);
  std::string text;
  text.reserve(static_cast<std::size_t>(n) * 210);
  char date[16], reg[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(date, sizeof date, "2026.%02d.%02d", 1 + i % 12, 1 + i % 28);
    std::snprintf(reg, sizeof reg, "%s %05u", regions[rng() % 8],
                  static_cast<unsigned>(rng() % 100000));
    text += hlv::test::order_list_line({.zlecenie = 1 + i % 999999,
                                        .serwis = 1 + i % 9,
                                        .dataw = date,
                                        .pozycja = i % 1000,
                                        .nr_rej_pl = reg,
                                        .marka = makes[i % 5],
                                        .rodzaj = "ODC"[i % 3],
                                        .uzytkownik = 1000 + i % 90000,
                                        .uzyt_opis = names[i % 4]}) +
            "\r\n";
  }
  return text;
}

struct list_file {
  fs::path folder;
  fs::path file;
  std::uint64_t size = 0;
  explicit list_file(int rows) {
    folder = fs::temp_directory_path() /
             ("hlv_bench_" + std::to_string(::getpid()) + "_" + std::to_string(rows));
    fs::create_directories(folder / "doks_000012");
    file = folder / "doks_000012" / "zlecenia.txt";
    std::ofstream(file, std::ios::binary) << order_list_text(rows);
    size = fs::file_size(file);
  }
  ~list_file() { fs::remove_all(folder); }
};

const list_file& the_file(int rows = order_count) {
  static std::map<int, std::unique_ptr<list_file>> made;
  auto& f = made[rows];
  if (!f) f = std::make_unique<list_file>(rows);
  return *f;
}

std::uint64_t status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stoull(line.substr(std::strlen(field)));
  return 0;
}

// The most memory one load takes beyond what a fresh process had, in bytes: this program run
// again to do one load and nothing else (see main), so that no memory freed earlier serves it.
double load_memory(const fs::path& file) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::execl("/proc/self/exe", "order_list_bench", "--load-memory", file.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  char buf[64] = {};
  ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return n > 0 ? std::strtod(buf, nullptr) : -1;
}

int measure_load_memory(const char* file) {
  std::uint64_t before = status_kib("VmRSS:");
  hlv::c_zlec rows;
  rows.read_file(file);
  std::uint64_t peak = status_kib("VmHWM:");
  std::printf("%llu\n", static_cast<unsigned long long>((peak - before) * 1024));
  return rows.empty() ? 1 : 0;
}

void BM_LoadOrderList(benchmark::State& state) {
  const list_file& f = the_file(static_cast<int>(state.range(0)));
  std::vector<double> load, wc;
  for (auto _ : state) {
    double t0 = hlv::bench::seconds();
    {
      hlv::c_zlec rows;
      rows.read_file(f.file);
      if (rows.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("rows");
    }
    double t1 = hlv::bench::seconds();
    hlv::bench::run_program({"wc", "-l", f.file.string()});
    wc.push_back(hlv::bench::seconds() - t1);
    load.push_back(t1 - t0);
    state.SetIterationTime(t1 - t0);
  }
  state.counters["wc_ms"] = hlv::bench::median(wc) * 1e3;
  state.counters["load_ms"] = hlv::bench::median(load) * 1e3;
  state.counters["ratio"] = hlv::bench::median(load) / hlv::bench::median(wc);
  state.counters["memory"] = load_memory(f.file) / static_cast<double>(f.size);
}
BENCHMARK(BM_LoadOrderList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(100000)
    ->Iterations(31);
BENCHMARK(BM_LoadOrderList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000000)
    ->Iterations(9);

struct no_cards : hlv::order_list_navigator {
  void open_intake_card(const hlv::c_zlec&, int, int) override {}
};

// One key press: the whole search as the box's text change runs it, letters and digits.
void BM_SearchKeyPress(benchmark::State& state) {
  const list_file& f = the_file();
  hlv::recording_port ui;
  hlv::fixed_clock clk(hlv::datetime{hlv::date{2026, 12, 22}, 9, 0, 0});
  hlv::runtime rt(ui, clk, f.folder);
  rt.vars().set("dor_d2", 12.0);
  no_cards cards;
  hlv::zlecenia list(rt, cards, 2);
  list.activate();
  const std::vector<std::string> typed = {"w", "wa", "wa ", "wa 1", "wa 12", "k", "kr", "kr 9",
                                          "4", "47", "471", "4711", "99999", "x", "xy"};
  std::size_t i = 0;
  for (auto _ : state) {
    list.search_changed(typed[i++ % typed.size()]);
    benchmark::DoNotOptimize(list.current_row());
  }
}
BENCHMARK(BM_SearchKeyPress)->Unit(benchmark::kMicrosecond);

hlv::intake_state sample_state() {
  hlv::intake_state s;
  s.order = 4711;
  s.employee = 7;
  s.advisor = 12;
  s.odometer = 123456;
  s.fuel[1] = true;
  s.test_drive.tak = true;
  s.checklist[2] = {1, -1};
  s.notes =
      "Rysa na drzwiach kierowcy, klient prosi o wycenę naprawy lakierniczej.\r\n"
      "Odbiór po 16:00.\r\n";
  s.marks = {{120, 80, true}, {300, 210, true}, {45, 33, true}};
  return s;
}

// The record as the card builds it and reads it back (the file system's own time left out).
void BM_WriteAndReadRecord(benchmark::State& state) {
  hlv::intake_state s = sample_state();
  hlv::datetime now{hlv::date{2026, 12, 22}, 9, 30, 0};
  for (auto _ : state) {
    std::string text = hlv::format_intake_record(s, now);
    hlv::intake_state back;
    hlv::apply_record_text(text, false, back);
    benchmark::DoNotOptimize(back.odometer);
  }
}
BENCHMARK(BM_WriteAndReadRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load-memory") == 0) return measure_load_memory(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
