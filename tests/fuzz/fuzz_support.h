// What the fuzz harnesses share. Each harness is one LLVMFuzzerTestOneInput over a parser of
// outside input; a property that does not hold ends the run as a crash would, so that a
// fuzzer keeps the input and the replay of the corpus fails on it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "family/files/files.h"

namespace hlv::fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run when a property does not hold.
inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property does not hold: %s\n", what);
  std::abort();
}

// A folder of this process for the harnesses that read files, made at the first call and
// left to the system's temporary folder afterwards (a fuzzer ends the process by killing it).
inline const std::filesystem::path& work_folder() {
  static const std::filesystem::path folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hlv_fuzz_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    return std::filesystem::path(tmpl);
  }();
  return folder;
}

// The input written to a file of the work folder, replacing what the last input left.
inline std::filesystem::path input_file(std::string_view name, std::string_view data) {
  std::filesystem::path p = work_folder() / std::string(name);
  if (!write_file_atomic(p, data)) std::abort();
  return p;
}

}  // namespace hlv::fuzz
