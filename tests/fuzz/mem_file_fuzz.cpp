// Settings files (*.MEM): any text is read or refused, and what is read writes back to a text
// that reads the same.
#include "family/files/mem_file.h"
#include "fuzz/fuzz_support.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<named_value> vars;
  if (auto read = parse_mem(fuzz::bytes(data, size), vars); !read) {
    fuzz::require(vars.empty() && !read.error().message.empty(),
                  "a refused file reads as nothing, and why");
    return 0;
  }
  // Texts are compared rather than values: a number may be nan, which equals nothing.
  std::string written = format_mem(vars);
  std::vector<named_value> again;
  fuzz::require(bool(parse_mem(written, again)), "a written file reads");
  fuzz::require(format_mem(again) == written, "a written file reads back the same");
  return 0;
}
