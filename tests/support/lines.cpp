/*
 * Joins and splits text in memory. Both splitters move from one line end to the next and drop an
 * unfinished tail.
 */
#include "support/lines.h"

namespace hlv::test {

std::string crlf_lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> split_crlf(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
    out.emplace_back(text.substr(start, end - start));
  return out;
}

std::vector<std::string> lines_of_text(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Takes "a\r\nb\n" to "a" and "b"; end > start keeps an empty line from looking at the character
  // before it.
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
    out.emplace_back(text.substr(start, end - start - (end > start && text[end - 1] == '\r')));
  return out;
}

}  // namespace hlv::test
