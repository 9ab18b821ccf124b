// The table layer against the sqlite3 library doing the same work with a plain prepared
// statement, side by side: a seek on an order of 100 000 records, an append written to disk,
// and a scan of every record. Aim: the layer within 1.5 times the plain statement.
#include <sqlite3.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "family/core/clock.h"
#include "family/core/helpers.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/detail/table_file.h"
#include "family/tables/table_registry.h"

namespace {

namespace fs = std::filesystem;
constexpr int records = 100000;

struct fixture {
  fixture() {
    std::string tmpl = (fs::temp_directory_path() / "hlv_bench_XXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    hlv::make_structure("kod C(8), nazwa C(40), kwota N(12,2), data D", {{"kod", "kod"}}, s,
                        nullptr);
    std::vector<hlv::record> rows;
    for (int i = 1; i <= records; ++i) {
      // Record order differs from key order, as in a real table.
      int k = (i * 7919) % records + 1;
      rows.push_back({hlv::strzero(k, 8), "Kontrahent numer " + std::to_string(k) + " Łódź",
                      k * 1.25, hlv::date{2008, 1, 1 + static_cast<unsigned>(k % 28)}});
    }
    hlv::table_error err;
    hlv::table_file::write_new(folder / "big.dbf", s, "", rows, err);
    hlv::table_file::write_new(folder / "app.dbf", s, "", {}, err);
    hlv::table_file::write_new(folder / "plain.dbf", s, "", {}, err);
  }
  ~fixture() { fs::remove_all(folder); }
  fs::path folder;
  hlv::table_structure s;
};

fixture& data() {
  static fixture f;
  return f;
}

struct layer {
  layer() : rt(ui, clk, data().folder) {}
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt;
};

sqlite3* plain_open(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(db, "PRAGMA secure_delete=ON; PRAGMA synchronous=EXTRA; PRAGMA journal_mode=DELETE",
               nullptr, nullptr, nullptr);
  return db;
}

std::string column_text(sqlite3_stmt* s, int c) {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, c))) : std::string();
}

void BM_LayerSeek(benchmark::State& state) {
  layer l;
  hlv::table* t = l.rt.tables().open("big", {});
  t->set_order(1);
  std::mt19937 rnd(7);
  for (auto _ : state) {
    std::string key = hlv::strzero(static_cast<double>(rnd() % records + 1), 8);
    if (!t->seek(key)) state.SkipWithError("not found");
    benchmark::DoNotOptimize(t->text("nazwa"));
  }
}
BENCHMARK(BM_LayerSeek);

void BM_PlainSeek(benchmark::State& state) {
  sqlite3* db = plain_open(data().folder / "big.dbf");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT _rec, kod, nazwa, kwota, data, _k1 FROM data WHERE _del=0 AND "
                     "_k1>=?1 ORDER BY _k1, _rec LIMIT 1",
                     -1, &s, nullptr);
  std::mt19937 rnd(7);
  for (auto _ : state) {
    std::string key = hlv::strzero(static_cast<double>(rnd() % records + 1), 8);
    sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("not found");
    benchmark::DoNotOptimize(column_text(s, 1));
    benchmark::DoNotOptimize(column_text(s, 2));
    benchmark::DoNotOptimize(sqlite3_column_double(s, 3));
    benchmark::DoNotOptimize(column_text(s, 4));
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_PlainSeek);

void BM_LayerAppend(benchmark::State& state) {
  layer l;
  hlv::table* t = l.rt.tables().open("app", {});
  int i = 0;
  for (auto _ : state) {
    ++i;
    if (!t->append({{"kod", hlv::strzero(i, 8)},
                    {"nazwa", std::string("Nowy kontrahent")},
                    {"kwota", 1.5}}))
      state.SkipWithError("append");
  }
}
BENCHMARK(BM_LayerAppend)->Unit(benchmark::kMicrosecond);

void BM_PlainAppend(benchmark::State& state) {
  sqlite3* db = plain_open(data().folder / "plain.dbf");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO data(kod, nazwa, kwota, data, _k1) VALUES(?1, ?2, ?3, NULL, ?1)",
                     -1, &s, nullptr);
  int i = 0;
  for (auto _ : state) {
    std::string k = hlv::strzero(++i, 8);
    sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, "Nowy kontrahent", -1, SQLITE_STATIC);
    sqlite3_bind_double(s, 3, 1.5);
    if (sqlite3_step(s) != SQLITE_DONE) state.SkipWithError("insert");
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_PlainAppend)->Unit(benchmark::kMicrosecond);

void BM_LayerScan(benchmark::State& state) {
  layer l;
  hlv::table* t = l.rt.tables().open("big", {});
  t->set_order(1);
  for (auto _ : state) {
    long n = 0;
    t->scan([&] {
      benchmark::DoNotOptimize(t->get(1));
      ++n;
      return true;
    });
    if (n != records) state.SkipWithError("count");
  }
}
BENCHMARK(BM_LayerScan)->Unit(benchmark::kMillisecond);

void BM_PlainScan(benchmark::State& state) {
  sqlite3* db = plain_open(data().folder / "big.dbf");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(
      db, "SELECT _rec, kod, nazwa, kwota, data, _k1 FROM data WHERE _del=0 ORDER BY _k1, _rec", -1,
      &s, nullptr);
  for (auto _ : state) {
    long n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      benchmark::DoNotOptimize(column_text(s, 1));
      benchmark::DoNotOptimize(column_text(s, 2));
      benchmark::DoNotOptimize(sqlite3_column_double(s, 3));
      benchmark::DoNotOptimize(column_text(s, 4));
      ++n;
    }
    sqlite3_reset(s);
    if (n != records) state.SkipWithError("count");
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
