// Where the lines of the office's text files end. Each format names its rule, since the
// files differ in what a lone CR means: an end of line, or a character of the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace hlv {

enum class line_rule {
  // CR LF, LF and CR each end a line: notes, the order list, texts typed into the card.
  any_end,
  // CR LF and LF end a line, and so does LF after several CRs (CR LF through an FTP server
  // that adds a CR to every LF of an ASCII download comes as CR CR LF); a CR anywhere else
  // belongs to the line, so that a value holding one is read whole: intake records.
  lf_or_crlf,
  // LF ends a line and a CR that closes a line is dropped, the text's last line included:
  // settings files, text files loaded into tables.
  lf_cr_dropped,
  // Only LF ends a line; every CR belongs to the line: order lists of a table structure,
  // FTP directory listings (their reader drops what closes a line).
  lf_only,
};

// Gives the lines of a text one by one. A last line without an end counts as well, and there
// is no line after the last end: "a\nb" and "a\nb\n" are both "a", "b"; an empty text has no
// line. Each byte is looked at a bounded number of times however the lines end, so that long
// files read in linear time.
class line_splitter {
 public:
  line_splitter(std::string_view text, line_rule rule) : text_(text), rule_(rule) {}

  // The next line, or nothing after the last one.
  std::optional<std::string_view> next();
  // Whether the line given last had an end after it; false when the text ended inside it
  // (a reader that goes by blocks keeps that part for the next block).
  bool ended() const { return ended_; }

 private:
  std::size_t next_cr_or_lf(std::size_t from);

  std::string_view text_;
  line_rule rule_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::size_t cr_ = 0, lf_ = 0;
  bool cr_known_ = false, lf_known_ = false;
};

// Calls `line` for every line of `text`.
template <class F>
void for_each_line(std::string_view text, line_rule rule, F&& line) {
  line_splitter lines(text, rule);
  while (auto l = lines.next()) line(*l);
}

std::vector<std::string_view> split_lines(std::string_view text, line_rule rule);

}  // namespace hlv
