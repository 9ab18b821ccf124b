// What most tests need: a fresh temporary folder and a runtime in it on a fixed clock,
// talking to a recording port.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"

namespace hlv::test {

// A folder that exists for the object's lifetime and is removed with everything in it.
class temp_folder {
 public:
  temp_folder();
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void write_bytes(const std::filesystem::path& p, std::string_view bytes);
std::string read_bytes(const std::filesystem::path& p);

// A runtime whose current folder and family folder lie in a temporary folder.
struct test_env {
  explicit test_env(datetime now = datetime{date{2026, 12, 22}, 9, 30, 0});
  temp_folder tmp;
  recording_port ui;
  fixed_clock clk;
  runtime rt;
};

}  // namespace hlv::test

namespace hlv::test {

// Lets no file of this process grow past `bytes` while it lives, as a full disk would; works
// for root too, which permission tricks do not.
class file_size_limit {
 public:
  explicit file_size_limit(unsigned long bytes);
  ~file_size_limit();
  file_size_limit(const file_size_limit&) = delete;
  file_size_limit& operator=(const file_size_limit&) = delete;

 private:
  unsigned long old_cur_, old_max_;
  void (*old_handler_)(int);
};

}  // namespace hlv::test
