// Lines of an FTP LIST answer: any line gives an entry or none, and an entry has a name
// without line ends.
#include "family/net/ftp_listing.h"
#include "fuzz/fuzz_support.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::bytes(data, size);
  for (std::size_t start = 0; start <= text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (auto e = parse_list_line(text.substr(start, end - start))) {
      fuzz::require(!e->name.empty(), "an entry has a name");
      fuzz::require(e->name.find_first_of("\r\n") == std::string::npos, "names hold no line end");
      fuzz::require(e->size >= 0, "sizes are not negative");
    }
    start = end + 1;
  }
  return 0;
}
