// The table salvage reader on any bytes as a table file, with a lock file's structure text
// beside it (a sound one, or, for inputs whose first byte is odd, the same bytes): it reads
// what it can, and what it finds fits the structure it found.
#include "family/tables/detail/table_salvage.h"
#include "fuzz/fuzz_support.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::bytes(data, size);
  // A structure text in the lock file for the file that has lost its own.
  static const std::string note =
      "hlv-table 1\nkod C(6), nazwa C(20), kwota N(10,2), data D\n"
      "kod: kod\nnazwa: UPPER(nazwa)+kod\n";
  auto file = fuzz::input_file("kody.dbf", text);
  salvaged_table out;
  bool own_note = !text.empty() && (text[0] & 1);
  if (!salvage_table(file, own_note ? std::string(text) : note, out)) return 0;
  for (const auto& r : out.records)
    fuzz::require(r.size() == out.structure.fields.size(), "a record has every field");
  return 0;
}
