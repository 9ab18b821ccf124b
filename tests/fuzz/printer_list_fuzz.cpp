// The printer list of a workstation: any file reads without harm into rows of a 3-character
// code and a 200-character name, and the rows written back read the same.
#include "family/print/printer_list.h"
#include "fuzz/fuzz_support.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto rows = parse_printer_list(fuzz::bytes(data, size));
  for (const auto& r : rows)
    fuzz::require(r.code.size() == 3 && r.printer.size() == printer_name_width,
                  "every row holds its code in 3 characters and its printer in 200");
  auto again = parse_printer_list(format_printer_list(rows));
  fuzz::require(again.size() == rows.size(), "every row written reads back");
  for (std::size_t i = 0; i < rows.size(); ++i)
    fuzz::require(again[i].code == rows[i].code && again[i].number == rows[i].number &&
                      again[i].printer == rows[i].printer,
                  "a row written reads back the same");
  return 0;
}
