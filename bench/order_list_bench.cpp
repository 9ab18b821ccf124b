// The order list must answer every key press at once, also with a very long list: loading
// 100 000 orders is measured beside `wc -l` over the same file (aim: at most ten times as
// long), a search key press at 100 000 orders (aim: under 50 microseconds), and writing and
// reading back one intake record (aim: under 20 microseconds).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "intake/intake_record.h"
#include "intake/order_list.h"

namespace {

namespace fs = std::filesystem;

constexpr int order_count = 100'000;

std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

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
  char buf[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%6d|%d|2026.%02d.%02d|%6d|", i + 1, 1 + i % 9, 1 + i % 12,
                  1 + i % 28, i % 1000);
    text += buf;
    std::snprintf(buf, sizeof buf, "%s %05u", regions[rng() % 8],
                  static_cast<unsigned>(rng() % 100000));
    text += padded(buf, 20) + "|" + padded(makes[i % 5], 50) + "|" + "ODC"[i % 3] + "|";
    std::snprintf(buf, sizeof buf, "%6d|", 1000 + i % 90000);
    text += buf + padded(names[i % 4], 100) + "\r\n";
  }
  return text;
}

struct list_file {
  fs::path folder;
  fs::path file;
  list_file() {
    folder = fs::temp_directory_path() / ("hlv_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder / "doks_000012");
    file = folder / "doks_000012" / "zlecenia.txt";
    std::ofstream(file, std::ios::binary) << order_list_text(order_count);
  }
  ~list_file() { fs::remove_all(folder); }
};

const list_file& the_file() {
  static list_file f;
  return f;
}

void BM_WcL(benchmark::State& state) {
  const list_file& f = the_file();
  for (auto _ : state) {
    pid_t pid = ::fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      ::execlp("wc", "wc", "-l", f.file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond);

void BM_LoadOrderList(benchmark::State& state) {
  const list_file& f = the_file();
  for (auto _ : state) {
    hlv::c_zlec rows;
    rows.read_file(f.file);
    benchmark::DoNotOptimize(rows.size());
  }
}
BENCHMARK(BM_LoadOrderList)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
