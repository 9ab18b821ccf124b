// Settings files are read at every start and every time the options screen opens.
#include <benchmark/benchmark.h>

#include "family/files/mem_file.h"

namespace {

// Twelve advisors with four variables each give 48 values, half text and half numbers; the text
// carries a non-ASCII letter and embedded quotes, so both benchmarks cover more than plain ASCII
// words.
std::vector<hlv::named_value> advisor_table() {
  std::vector<hlv::named_value> vars;
  for (int n = 1; n <= 12; ++n) {
    vars.emplace_back("dor_i" + std::to_string(n), std::string("Imię doradcy"));
    vars.emplace_back("dor_n" + std::to_string(n), std::string("Nazwisko \"z\" cudzysłowem"));
    vars.emplace_back("dor_p" + std::to_string(n), double(n));
    vars.emplace_back("dor_d" + std::to_string(n), double(100 + n));
  }
  return vars;
}

// The table is built before the loop, so only the formatting is timed.
void BM_FormatMem(benchmark::State& state) {
  auto vars = advisor_table();
  for (auto _ : state) benchmark::DoNotOptimize(hlv::format_mem(vars));
}
BENCHMARK(BM_FormatMem);

// Parses what format_mem wrote for the same table, so a change to the written form changes this
// input too; `out` is reused from one iteration to the next.
void BM_ParseMem(benchmark::State& state) {
  std::string text = hlv::format_mem(advisor_table());
  std::vector<hlv::named_value> out;
  for (auto _ : state) {
    hlv::parse_mem(text, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ParseMem);

}  // namespace

BENCHMARK_MAIN();
