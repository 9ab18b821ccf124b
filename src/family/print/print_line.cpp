#include "family/print/print_line.h"

#include "family/core/helpers.h"

namespace hlv {

void print_line::put(int column, std::string_view text) {
  // A number cut at the margin would print as a different number; shifting keeps it whole.
  auto at = static_cast<std::size_t>(column < 0 ? 0 : column);
  if (text_.size() < at + text.size()) text_.resize(at + text.size(), ' ');
  text_.replace(at, text.size(), text);
}

void print_line::put_right(int column, std::string_view text) {
  put(column + 1 - static_cast<int>(text.size()), text);
}

std::string print_line::take() {
  std::string out;
  out.swap(text_);
  return out;
}

void dr_liczba(print_line& line, double number, std::string_view picture, int column) {
  line.put_right(column, trim(transform(number, picture)));
}

}  // namespace hlv
