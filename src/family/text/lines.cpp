/*
 * Cuts a text into lines without copying: each call of next moves pos_ past one line and its end,
 * and returns a view that lives only as long as the text does. For any_end both CR and LF are
 * searched; the other rules search LF and then look at the CRs before it.
 */
#include "family/text/lines.h"

#include <cstring>

namespace hlv {

namespace {

// A miss gives the text's size, so the smaller of two results is right even when one byte is
// absent.
std::size_t find_byte(std::string_view text, std::size_t from, char c) {
  if (from >= text.size()) return text.size();
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
}

}  // namespace

// The first CR or LF at or after `from`, or the text's size. Both bytes are searched ahead
// and remembered, so a text of many CRs and few LFs is still read once.
std::size_t line_splitter::next_cr_or_lf(std::size_t from) {
  // A hit behind `from` is used up. One equal to the size means no more CRs, and is not searched
  // again.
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

std::optional<std::string_view> line_splitter::next() {
  const std::size_t size = text_.size();
  if (pos_ >= size) return std::nullopt;
  const std::size_t start = pos_;
  if (rule_ == line_rule::any_end) {
    std::size_t end = next_cr_or_lf(start);
    ended_ = end < size;
    pos_ = !ended_ ? size
                   : end + (text_[end] == '\r' && end + 1 < size && text_[end + 1] == '\n' ? 2 : 1);
    return text_.substr(start, end - start);
  }
  std::size_t lf = find_byte(text_, start, '\n');
  ended_ = lf < size;
  pos_ = ended_ ? lf + 1 : size;
  std::string_view line = text_.substr(start, lf - start);
  bool closing_cr = !line.empty() && line.back() == '\r';
  // Without an LF after it the line keeps its CRs, which may belong to a value: "a\r\r\n" gives
  // "a", a final "a\r" stays.
  if (closing_cr && rule_ == line_rule::lf_or_crlf && ended_) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  } else if (closing_cr && rule_ == line_rule::lf_cr_dropped) {
    // One CR goes, no more: "a\r\r\n" gives "a\r".
    line.remove_suffix(1);
  }
  return line;
}

std::vector<std::string_view> split_lines(std::string_view text, line_rule rule) {
  std::vector<std::string_view> out;
  for_each_line(text, rule, [&](std::string_view l) { out.push_back(l); });
  return out;
}

}  // namespace hlv
