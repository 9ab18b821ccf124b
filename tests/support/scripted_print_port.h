// A print_port for tests: the printer choices answer from a script (nothing: cancelled) and
// the report windows are recorded with what the file held when it was shown.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/files/files.h"
#include "family/print/print_port.h"

namespace hlv::test {

class scripted_print_port : public print_port {
 public:
  struct shown {
    std::filesystem::path file;
    std::string title, code_set, bytes;
  };

  void choose_next(std::optional<std::string> printer) { choices_.push_back(std::move(printer)); }
  std::optional<std::string> choose_printer(purpose why) override {
    asked.push_back(why);
    if (choices_.empty()) return std::nullopt;
    auto c = choices_.front();
    choices_.pop_front();
    return c;
  }
  void show_text_file(const std::filesystem::path& file, const std::string& title,
                      const std::string& code_set) override {
    windows.push_back({file, title, code_set, read_file(file).value_or("")});
  }

  std::vector<purpose> asked;
  std::vector<shown> windows;

 private:
  std::deque<std::optional<std::string>> choices_;
};

}  // namespace hlv::test
