// rep_znak runs over whole documents: its time should grow with the text, not with the text
// times the number of hits. Google Benchmark fits the complexity over the sizes below.
#include <benchmark/benchmark.h>

#include <string>

#include "family/text/text_clean.h"

namespace {

std::string dashes(std::int64_t n) {
  std::string text;
  text.reserve(static_cast<std::size_t>(n) * 4);
  for (std::int64_t i = 0; i < n; ++i) text += "a-b-";
  return text;
}

void BM_RepZnakRemove(benchmark::State& state) {
  const std::string text = dashes(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(hlv::rep_znak(text, "-", ""));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RepZnakRemove)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();

// Every replacement forms the next occurrence: "aaa...ab" with "ab" -> "b".
void BM_RepZnakCascade(benchmark::State& state) {
  const std::string text = std::string(static_cast<std::size_t>(state.range(0)), 'a') + "b";
  for (auto _ : state) benchmark::DoNotOptimize(hlv::rep_znak(text, "ab", "b"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RepZnakCascade)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

}  // namespace

BENCHMARK_MAIN();
