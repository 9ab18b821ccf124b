/*
 * Turns one line of a directory listing into a name, a folder flag and a size, keeping nothing
 * between calls. The first character picks the reader: a digit leads to the DOS layout, a Unix
 * type character to the Unix one, and other lines give nothing. Both readers split off the leading
 * columns as views into the caller's line and take what follows as the name, so blanks inside it
 * survive. The finished name is checked last.
 */
#include "family/net/ftp_listing.h"

#include <vector>

#include "family/net/net_options.h"

namespace hlv {

namespace {

struct token {
  std::string_view text;
  std::size_t end;  // position after the token in the line
};

std::vector<token> tokens(std::string_view line, std::size_t at_most) {
  std::vector<token> out;
  std::size_t i = 0;
  while (out.size() < at_most) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    out.push_back({line.substr(start, i - start), i});
  }
  return out;
}

std::string_view rest_after(std::string_view line, std::size_t pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  return line.substr(pos);
}

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Expects a string that passed digits(), as nothing is checked here. A double holds whole sizes
// exactly up to 2^53, well past 32 bits.
double number(std::string_view s) {
  double v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool month(std::string_view s) {
  static constexpr std::string_view months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                "jul", "aug", "sep", "oct", "nov", "dec"};
  if (s.size() != 3) return false;
  char l[3];
  // Setting bit 0x20 lower-cases an ASCII letter: 'D' (0x44) becomes 'd' (0x64).
  for (int i = 0; i < 3; ++i) l[i] = static_cast<char>(s[static_cast<std::size_t>(i)] | 0x20);
  for (auto m : months)
    if (m == std::string_view(l, 3)) return true;
  return false;
}

// Takes "2020" or "02:31"; "02:31:05" is refused, since what follows the first colon must be
// digits alone.
bool clock_or_year(std::string_view s) {
  auto colon = s.find(':');
  if (colon == std::string_view::npos) return s.size() == 4 && digits(s);
  return digits(s.substr(0, colon)) && digits(s.substr(colon + 1));
}

// drwxr-xr-x   2 owner group  4096 Dec 22 02:31 name with blanks
// lrwxrwxrwx   1 owner group    11 Jan  1  2020 link -> target
// (some servers leave out the group, or the owner and the group)
std::optional<ftp_entry> unix_line(std::string_view line) {
  auto t = tokens(line, 9);
  // The month is searched for because its column varies; a number before it and a day and time
  // after it confirm the find. In "drwxr-xr-x 2 owner group 4096 Dec 22 02:31 a b", m is 5, the
  // size is t[4] and the name "a b" starts after t[7].
  for (std::size_t m = 2; m + 2 < t.size(); ++m) {
    if (!month(t[m].text) || !digits(t[m + 1].text) || t[m + 1].text.size() > 2 ||
        !clock_or_year(t[m + 2].text) || !digits(t[m - 1].text))
      continue;
    ftp_entry e;
    e.name = std::string(rest_after(line, t[m + 2].end));
    if (line[0] == 'l') {
      auto arrow = e.name.find(" -> ");
      if (arrow != std::string::npos) e.name.resize(arrow);
    }
    if (e.name.empty()) return std::nullopt;
    e.folder = line[0] == 'd';
    e.size = e.folder ? 0 : number(t[m - 1].text);
    return e;
  }
  return std::nullopt;
}

// 12-22-26  02:31AM       <DIR>          name
// 12-22-2026  14:31            1234 name
std::optional<ftp_entry> dos_line(std::string_view line) {
  auto t = tokens(line, 3);
  if (t.size() < 3) return std::nullopt;
  std::string_view date = t[0].text, time = t[1].text;
  // The length test comes first so that positions 2 and 5 exist.
  if (date.size() < 8 || date[2] != '-' || date[5] != '-' ||
      time.find(':') == std::string_view::npos)
    return std::nullopt;
  ftp_entry e;
  e.name = std::string(rest_after(line, t[2].end));
  if (e.name.empty()) return std::nullopt;
  if (t[2].text == "<DIR>") {
    e.folder = true;
  } else if (digits(t[2].text)) {
    e.size = number(t[2].text);
  } else {
    return std::nullopt;
  }
  return e;
}

// The entry of a line, whatever its name holds.
std::optional<ftp_entry> parse_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  // Also stops empty lines, so line[0] can be read below.
  if (line.size() < 10) return std::nullopt;
  if (line[0] >= '0' && line[0] <= '9') return dos_line(line);
  if (std::string_view("-dlbcps").find(line[0]) == std::string_view::npos) return std::nullopt;
  return unix_line(line);
}
}  // namespace

std::optional<ftp_entry> parse_list_line(std::string_view line) {
  auto e = parse_line(line);
  // A line end or NUL inside a name cannot go into a command, and no file is named so.
  if (e && breaks_command_line(e->name)) return std::nullopt;
  return e;
}

}  // namespace hlv
