// The table layer's side of the table benchmarks, the same on either engine: the table they
// read and the samples timed on it.
#pragma once

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "family/core/helpers.h"
#include "family/tables/table.h"
#include "family/tables/table_structure.h"

namespace hlv::bench {

inline table_structure bench_structure() {
  return make_structure("kod C(8), nazwa C(40), kwota N(12,2), data D", {{"kod", "kod"}})
      .value_or(table_structure{});
}

// `records` records in record order unlike key order, as in a real table.
inline std::vector<record> bench_rows(long records) {
  std::vector<record> rows;
  rows.reserve(static_cast<std::size_t>(records));
  for (long i = 1; i <= records; ++i) {
    // 7919 is a prime that divides no record count used here: every key comes once.
    long k = (i * 7919) % records + 1;
    rows.push_back({strzero(static_cast<double>(k), 8),
                    "Kontrahent numer " + std::to_string(k) + " Łódź", k * 1.25,
                    date{2008, 1, 1 + static_cast<unsigned>(k % 28)}});
  }
  return rows;
}

// A key of the table, drawn from `rnd`.
inline std::string bench_key(std::mt19937& rnd, long records) {
  return strzero(static_cast<double>(rnd() % static_cast<unsigned long>(records) + 1), 8);
}

inline void seek_sample(benchmark::State& state, table& t, int seeks, std::mt19937& rnd,
                        long records) {
  for (int i = 0; i < seeks; ++i) {
    if (!t.seek(bench_key(rnd, records))) state.SkipWithError("not found");
    benchmark::DoNotOptimize(t.values());
  }
}

// `appends` records numbered on from `n`.
inline void append_sample(benchmark::State& state, table& t, int appends, int& n) {
  for (int i = 0; i < appends; ++i)
    if (!t.append(
            {{"kod", strzero(++n, 8)}, {"nazwa", std::string("Nowy kontrahent")}, {"kwota", 1.5}}))
      state.SkipWithError("append");
}

// Every record in the current order, a field of each taken.
inline void scan_sample(benchmark::State& state, table& t, long records) {
  long n = 0;
  t.scan([&] {
    benchmark::DoNotOptimize(t.get(1));
    ++n;
    return true;
  });
  if (n != records) state.SkipWithError("count");
}

}  // namespace hlv::bench
