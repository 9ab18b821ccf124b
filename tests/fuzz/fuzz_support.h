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

// The folder of the harnesses that read files. scripts/fuzz names one per harness in
// HLV_FUZZ_WORK, which every run reuses: afl-fuzz starts a process per input, and a folder
// each would fill the temporary folder. Without it, a folder of this process, made at the
// first call and removed when the process ends.
class work_folder_t {
 public:
  work_folder_t() {
    if (const char* given = std::getenv("HLV_FUZZ_WORK"); given && *given) {
      path_ = given;
      std::filesystem::create_directories(path_);
      return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "hlv_fuzz_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    own_ = true;
  }
  ~work_folder_t() {
    std::error_code ec;
    if (own_) std::filesystem::remove_all(path_, ec);
  }
  work_folder_t(const work_folder_t&) = delete;
  work_folder_t& operator=(const work_folder_t&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool own_ = false;
};

inline const std::filesystem::path& work_folder() {
  static const work_folder_t folder;
  return folder.path();
}

// The input written to a file of the work folder, replacing what the last input left.
inline std::filesystem::path input_file(std::string_view name, std::string_view data) {
  std::filesystem::path p = work_folder() / std::string(name);
  if (!write_file_atomic(p, data)) std::abort();
  return p;
}

}  // namespace hlv::fuzz
