// The report line being built: texts are placed at columns and the line is handed on whole
// when it is printed.
#pragma once

#include <string>
#include <string_view>

namespace hlv {

// Columns count from 0, the left margin. The line grows with blanks as far as the texts
// placed on it reach.
class print_line {
 public:
  // Places `text` with its first character at `column`, over whatever stood there; a text
  // that would start left of the margin starts at the margin instead, whole.
  void put(int column, std::string_view text);
  // Places `text` so that its last character stands at `column`.
  void put_right(int column, std::string_view text);

  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  // The line as it stands, leaving an empty line for what follows.
  std::string take();

 private:
  std::string text_;
};

// The number through the display picture, blanks around it dropped, placed on the line so
// that its last character stands in `column`.
void dr_liczba(print_line& line, double number, std::string_view picture, int column);

}  // namespace hlv
