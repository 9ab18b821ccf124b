/*
 * Reads a file in blocks, cuts it into lines and hands each non-empty line to a control_check,
 * which adds up its own count and byte sum and keeps the figures the control line states. The two
 * are compared only after the last line, so the control line may stand anywhere in the file.
 */
#include "family/codes/control_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "family/core/number_text.h"

namespace hlv {
namespace {

// The field a line is loaded into holds 250 characters.
constexpr std::size_t line_width = 250;

class control_check {
 public:
  explicit control_check(bool all_lines) : all_lines_(all_lines) {}

  void line(std::string_view text) {
    std::string_view number = text.substr(0, 6);
    if (all_lines_ ? number.find_first_not_of(' ') == std::string_view::npos : val(number) == 0)
      return;
    if (auto end = text.find_last_not_of(' '); end != std::string_view::npos)
      text = text.substr(0, end + 1);
    // The control line is neither counted nor summed itself. "000012 C_SUM=3456" states 12 lines
    // and a sum of 3456.
    if (text.size() >= 13 && text.substr(7, 6) == "C_SUM=") {
      expected_count_ = val(number);
      expected_sum_ = val(text.substr(13, 12));
      return;
    }
    ++count_;
    for (char c : text) sum_ += static_cast<unsigned char>(c);
  }

  bool passes() const {
    return static_cast<double>(count_) == expected_count_ &&
           static_cast<double>(sum_) == expected_sum_;
  }

 private:
  bool all_lines_;
  std::uint64_t count_ = 0, sum_ = 0;
  double expected_count_ = 0, expected_sum_ = 0;
};

}  // namespace

bool check_c_sum(runtime& rt, std::string_view file, std::string_view all_lines) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(rt.resolve(file).c_str(), "rb"),
                                                     std::fclose);
  if (!in) return false;
  control_check check(all_lines == "T");
  // Read in blocks so that a file of any size needs no more memory than one line's start.
  std::string line;
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, in.get())) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      char c = block[i];
      if (c == '\r' || c == '\n') {
        // CR LF ends a line at the CR and leaves an empty one at the LF, which is skipped here.
        if (!line.empty()) check.line(line);
        line.clear();
      } else if (line.size() < line_width) {
        line += c;
      }
    }
  }
  if (std::ferror(in.get())) return false;
  // The last line may lack an end mark.
  if (!line.empty()) check.line(line);
  return check.passes();
}

}  // namespace hlv
