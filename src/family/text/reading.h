// How the office's text files are read: the leading number of a field and letter case in
// Windows-1250.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hlv {

// Leading blanks are skipped, then an optional sign and the digits that follow it are read up
// to the first character that is no digit; a text without a number gives 0. " 75" gives 75,
// "-1" gives -1, "TAK" gives 0, "12 34" gives 12, "12.5" gives 12 (every number the files
// carry is whole). A number too large for 64 bits gives the nearest 64-bit value, so that a
// damaged file is read without overflow.
std::int64_t leading_number(std::string_view text);

// The leading numeric value as the run time's VAL() gives it, a decimal part included:
// "12.5" gives 12.5, ".5" gives 0.5, "12AB" gives 12, "AB" gives 0.
double leading_value(std::string_view text);

// Finds where the lines of a text end: at CR LF, at LF and at CR. Each byte is looked at a
// bounded number of times however the lines end, so that long files read in linear time.
class line_ends {
 public:
  explicit line_ends(std::string_view text) : text_(text) {}
  // The first CR or LF at or after `from`, or the text's size when there is none; `from`
  // never goes back from one call to the next.
  std::size_t next(std::size_t from);
  // Where the line after the end at `end` begins: CR LF counts as one end.
  std::size_t after(std::size_t end) const {
    return end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
  }

 private:
  std::string_view text_;
  std::size_t cr_ = 0, lf_ = 0;
  bool cr_known_ = false, lf_known_ = false;
};

}  // namespace hlv
