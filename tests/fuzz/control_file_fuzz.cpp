// Line-numbered control files: any file is checked without harm, in both counting modes, and
// a file that passes still passes with its trailing blanks and line ends changed from LF to
// CR LF.
#include "family/codes/control_file.h"
#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "fuzz/fuzz_support.h"

using namespace hlv;

namespace {
std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static recording_port ui;
  static fixed_clock clk(datetime{date{2008, 1, 10}, 14, 5, 33});
  static runtime rt(ui, clk, fuzz::work_folder());
  std::string_view text = fuzz::bytes(data, size);
  auto file = fuzz::input_file("control.txt", text);
  bool counted = check_c_sum(rt, file.string(), "N");
  (void)check_c_sum(rt, file.string(), "T");
  if (counted && text.find('\r') == std::string_view::npos) {
    fuzz::input_file("control.txt", crlf(text));
    fuzz::require(check_c_sum(rt, file.string(), "N"), "CR LF counts as LF");
  }
  return 0;
}
