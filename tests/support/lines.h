// The lines of the texts the tests write and read: the office's files and the tablet's
// records end every line in CR LF; a file that came over FTP as text may end them in LF.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hlv::test {

// The lines joined, each ending in CR LF.
std::string crlf_lines(std::initializer_list<std::string> lines);
// The lines of a text whose lines end in CR LF, without their ends; what follows the last
// CR LF is no line and is left out.
std::vector<std::string> split_crlf(std::string_view text);
// The lines of a text whose lines end in CR LF or LF, without their ends; what follows the
// last line end is left out.
std::vector<std::string> lines_of_text(std::string_view text);

}  // namespace hlv::test
