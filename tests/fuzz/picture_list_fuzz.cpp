// The picture list: any document is read or refused within its limit, names are cut to 100
// characters, and no text grows past the limit however its entities nest.
#include "fuzz/fuzz_support.h"
#include "intake/pictures.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t limit = std::size_t(1) << 20;
  std::vector<picture_entry> entries;
  if (!parse_picture_list(fuzz::bytes(data, size), entries, limit)) {
    fuzz::require(entries.empty(), "a refused list has no entries");
    return 0;
  }
  std::size_t total = 0;
  for (const auto& e : entries) {
    fuzz::require(e.name.size() <= 100, "names are cut to 100 characters");
    total += e.name.size() + e.content.size();
  }
  // Names are cut from texts that counted whole, and "?" stands for a character of up to
  // four bytes.
  fuzz::require(total <= limit, "the texts stay within the limit");
  return 0;
}
