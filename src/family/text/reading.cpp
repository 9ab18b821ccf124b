/*
 * Finds line ends by searching CR and LF separately and remembering each hit, so a byte is
 * searched again only once the reader has passed its last hit.
 */
#include "family/text/reading.h"

#include <cstring>

namespace hlv {

namespace {

std::size_t find_byte(std::string_view text, std::size_t from, char c) {
  if (from >= text.size()) return text.size();
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
}

}  // namespace

std::size_t line_ends::next(std::size_t from) {
  // A position equal to the size means the byte is used up and stops repeated searches to the end.
  if (!cr_known_ || (cr_ < from && cr_ < text_.size())) {
    cr_ = find_byte(text_, from, '\r');
    cr_known_ = true;
  }
  if (!lf_known_ || (lf_ < from && lf_ < text_.size())) {
    lf_ = find_byte(text_, from, '\n');
    lf_known_ = true;
  }
  return cr_ < lf_ ? cr_ : lf_;
}

}  // namespace hlv
