// sum_16 guards control files of any size; it should keep up with a general CRC library.
#include <benchmark/benchmark.h>

#include <boost/crc.hpp>
#include <random>
#include <string>

#include "family/codes/crc16.h"

namespace {

const std::string& one_mib() {
  static const std::string bytes = [] {
    std::string s(1 << 20, '\0');
    std::mt19937 gen(16);
    for (char& c : s) c = static_cast<char>(gen());
    return s;
  }();
  return bytes;
}

void BM_Sum16(benchmark::State& state) {
  const std::string& bytes = one_mib();
  for (auto _ : state) benchmark::DoNotOptimize(hlv::sum_16(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Sum16);

void BM_BoostCrc(benchmark::State& state) {
  const std::string& bytes = one_mib();
  for (auto _ : state) {
    boost::crc_optimal<16, 0x1021, 0, 0, false, false> crc;
    crc.process_bytes(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(crc.checksum());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_BoostCrc);

}  // namespace

BENCHMARK_MAIN();
