// Intake records and notes files: any text applies to a card without harm, and a record the
// card writes reads back to itself once it has been through the card. (The first write may
// change the notes: long lines are wrapped, a lone CR breaks a line, and blanks at the end of
// a line are gone when it is read.)
#include "fuzz/fuzz_support.h"
#include "intake/intake_record.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::bytes(data, size);
  // The first byte says which kind of file the rest is.
  bool notes_file = !text.empty() && (text[0] & 1);
  if (!text.empty()) text.remove_prefix(1);
  intake_state s;
  apply_record_text(text, notes_file, s);
  (void)record_time(text);
  (void)record_checksum(text);
  (void)notes_lines(s.notes);

  const datetime now{date{2008, 1, 10}, 14, 5, 33};
  std::string first = format_intake_record(s, now);
  intake_state once, twice;
  apply_record_text(first, false, once);
  std::string written = format_intake_record(once, now);
  apply_record_text(written, false, twice);
  fuzz::require(format_intake_record(twice, now) == written, "a written record reads back");
  fuzz::require(record_time(written) == now, "a written record has its time");
  return 0;
}
