// Runs a fuzz harness over saved inputs: every file of each folder given (in name order), or
// each file given. With no argument it reads one input from standard input, or, built with
// HLV_AFL_PERSISTENT by an AFL++ compiler that has persistent mode (afl-g++-fast), takes input
// after input from afl-fuzz in one process. The
// harness aborts on a property that does not hold; the sanitizers of the build catch the rest.
#include <unistd.h>  // read(), in the AFL++ macros

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "family/files/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#ifdef HLV_AFL_PERSISTENT
__AFL_FUZZ_INIT();
#endif

namespace {

void run(const std::string& input) {
  // A copy of its own, so that a read past the input is a read past a heap block.
  std::vector<std::uint8_t> copy(input.begin(), input.end());
  LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

bool run_file(const std::filesystem::path& p) {
  auto text = hlv::read_file(p);
  if (!text) {
    std::fprintf(stderr, "cannot read %s\n", p.c_str());
    return false;
  }
  run(*text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
#ifdef HLV_AFL_PERSISTENT
    __AFL_INIT();
    const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
    while (__AFL_LOOP(10000)) {
      std::size_t len = __AFL_FUZZ_TESTCASE_LEN;
      run(std::string(reinterpret_cast<const char*>(buf), len));
    }
    return 0;
#endif
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    run(input);
    return 0;
  }
  std::size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path arg(argv[i]);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(arg)) {
      for (const auto& e : std::filesystem::directory_iterator(arg))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      // An empty corpus would make a replay that tests nothing pass.
      if (files.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", arg.c_str());
        return 1;
      }
    } else {
      files.push_back(arg);
    }
    for (const auto& f : files) {
      if (!run_file(f)) return 1;
      ++count;
    }
  }
  std::printf("%zu inputs replayed\n", count);
  return 0;
}
