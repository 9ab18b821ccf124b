// How the office's text files are read: where their lines end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hlv {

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
