// The table layer against the sqlite3 library doing the same work with a plain prepared
// statement, side by side in the same run: a seek on an order, an append written to disk, and
// a scan of every record at 10 000, 100 000 and 1 000 000 records. Each benchmark times the
// two in turn and reports "ratio", the median time of the layer over the median time of the
// plain statement; the machine's load then cancels out. Aim: a ratio of 1.5 or less.
#include <sqlite3.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "bench_support.h"
#include "family/core/clock.h"
#include "family/core/helpers.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/detail/table_file.h"
#include "family/tables/table_registry.h"
#include "table_samples.h"

namespace {

namespace fs = std::filesystem;

// A folder with a table of `records` records in record order unlike key order, as in a real
// table, and two empty ones to append to.
struct fixture {
  explicit fixture(long count) : records(count) {
    std::string tmpl = (fs::temp_directory_path() / "hlv_bench_XXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    s = hlv::bench::bench_structure();
    hlv::table_file::write_new(folder / "big.dbf", s, "", hlv::bench::bench_rows(records));
    hlv::table_file::write_new(folder / "app.dbf", s, "", {});
    hlv::table_file::write_new(folder / "plain.dbf", s, "", {});
  }
  ~fixture() { fs::remove_all(folder); }
  long records;
  fs::path folder;
  hlv::table_structure s;
};

fixture& data(long records) {
  static std::map<long, std::unique_ptr<fixture>> made;
  auto& f = made[records];
  if (!f) f = std::make_unique<fixture>(records);
  return *f;
}

struct layer {
  explicit layer(const fs::path& folder) : rt(ui, clk, folder) {}
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt;
};

// The plain connection as the layer configures its own.
struct plain {
  explicit plain(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db,
                 "PRAGMA secure_delete=ON; PRAGMA synchronous=EXTRA; PRAGMA journal_mode=DELETE",
                 nullptr, nullptr, nullptr);
  }
  ~plain() {
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return s;
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
};

std::string column_text(sqlite3_stmt* s, int c) {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, c))) : std::string();
}

// What the layer gives of a record: every field as a value of its type.
void take_row(sqlite3_stmt* s) {
  benchmark::DoNotOptimize(column_text(s, 1));
  benchmark::DoNotOptimize(column_text(s, 2));
  benchmark::DoNotOptimize(sqlite3_column_double(s, 3));
  benchmark::DoNotOptimize(column_text(s, 4));
}

constexpr long seek_records = 100000;
constexpr int seeks_per_sample = 20000;

void BM_Seek(benchmark::State& state) {
  fixture& f = data(seek_records);
  layer l(f.folder);
  hlv::table* t = l.rt.tables().open("big", {});
  t->set_order(1);
  plain pl(f.folder / "big.dbf");
  sqlite3_stmt* s = pl.prepare(
      "SELECT _rec, kod, nazwa, kwota, data, _k1 FROM data WHERE _del=0 AND "
      "_k1>=?1 ORDER BY _k1, _rec LIMIT 1");
  std::mt19937 rnd_plain(7), rnd_layer(7);
  hlv::bench::side_by_side(
      state, hlv::bench::timing::processor,
      [&] {
        for (int i = 0; i < seeks_per_sample; ++i) {
          std::string k = hlv::bench::bench_key(rnd_plain, seek_records);
          sqlite3_bind_blob(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
          if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("not found");
          take_row(s);
          sqlite3_reset(s);
        }
      },
      [&] { hlv::bench::seek_sample(state, *t, seeks_per_sample, rnd_layer, seek_records); });
}
BENCHMARK(BM_Seek)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

constexpr int appends_per_sample = 20;

void BM_Append(benchmark::State& state) {
  fixture& f = data(seek_records);
  layer l(f.folder);
  hlv::table* t = l.rt.tables().open("app", {});
  plain pl(f.folder / "plain.dbf");
  sqlite3_stmt* s =
      pl.prepare("INSERT INTO data(kod, nazwa, kwota, data, _k1) VALUES(?1, ?2, ?3, NULL, ?1)");
  int plain_n = 0, layer_n = 0;
  hlv::bench::side_by_side(
      state, hlv::bench::timing::elapsed,
      [&] {
        for (int i = 0; i < appends_per_sample; ++i) {
          std::string k = hlv::strzero(++plain_n, 8);
          sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
          sqlite3_bind_text(s, 2, "Nowy kontrahent", -1, SQLITE_STATIC);
          sqlite3_bind_double(s, 3, 1.5);
          if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError("insert");
          sqlite3_reset(s);
        }
      },
      [&] { hlv::bench::append_sample(state, *t, appends_per_sample, layer_n); });
}
BENCHMARK(BM_Append)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// Every record in key order, each field taken.
void BM_Scan(benchmark::State& state) {
  long records = state.range(0);
  fixture& f = data(records);
  layer l(f.folder);
  hlv::table* t = l.rt.tables().open("big", {});
  t->set_order(1);
  plain pl(f.folder / "big.dbf");
  sqlite3_stmt* s = pl.prepare(
      "SELECT _rec, kod, nazwa, kwota, data, _k1 FROM data WHERE _del=0 ORDER BY _k1, _rec");
  hlv::bench::side_by_side(
      state, hlv::bench::timing::processor,
      [&] {
        long n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
          take_row(s);
          ++n;
        }
        sqlite3_reset(s);
        if (n != records) state.SkipWithError("count");
      },
      [&] { hlv::bench::scan_sample(state, *t, records); });
}
BENCHMARK(BM_Scan)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(10000)->Iterations(41);
BENCHMARK(BM_Scan)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(9);
BENCHMARK(BM_Scan)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
