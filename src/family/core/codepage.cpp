/*
 * Converts text between Windows-1250 and UTF-8 through one table of the upper 128 bytes and a
 * sorted reverse of it built at compile time. Towards UTF-8 each byte is looked up and encoded;
 * the other way each sequence is decoded, checked and searched for in the reverse table. Text
 * files first pass a test of whether they are UTF-8 at all, because bytes that already are
 * Windows-1250 must not be decoded again.
 */
#include "family/core/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hlv {

namespace {

// 0x80 to 0xFF; below them Windows-1250 is ASCII.
constexpr char16_t upper_half[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Unicode back to the byte, sorted by the character for a binary search.
constexpr auto reverse_table = [] {
  // Derived from upper_half, so the two directions cannot disagree. The characters there are all
  // different, which makes the way back unambiguous.
  std::array<std::pair<char16_t, unsigned char>, 128> t{};
  for (int i = 0; i < 128; ++i)
    t[static_cast<std::size_t>(i)] = {upper_half[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(t.begin(), t.end());
  return t;
}();

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are enough, as the largest character in upper_half is 0x2122. The euro sign
    // 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next character of UTF-8 text at `i`, moving `i` past it; a byte that starts no valid
// sequence counts as one character that is no character (returned as 0xFFFFFFFF).
char32_t next_utf8(std::string_view s, std::size_t& i) {
  constexpr char32_t invalid = 0xFFFFFFFF;
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (more < 0) return invalid;
  // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
  // following bytes. For C5 82 this leaves 5, and 5 << 6 | 2 is 0x142, "ł".
  char32_t c = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // The byte that breaks a sequence is not consumed, so it is read again as a start: C5 followed
    // by "A" becomes "?A", and the "A" is not lost.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return invalid;
    c = c << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses characters written in more bytes than they need (E0 80 80 would be 0), numbers beyond
  // Unicode and the surrogate halves.
  if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return invalid;
  return c;
}

}  // namespace

char32_t cp1250_to_unicode(unsigned char byte) {
  return byte < 0x80 ? byte : upper_half[byte - 0x80];
}

std::string to_utf8(std::string_view cp1250) {
  std::string out;
  out.reserve(cp1250.size() + cp1250.size() / 4);
  for (char b : cp1250) append_utf8(out, cp1250_to_unicode(static_cast<unsigned char>(b)));
  return out;
}

bool from_utf8(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  bool exact = true;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = next_utf8(utf8, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // The invalid mark 0xFFFFFFFF is greater than every entry, so the search ends at end() and it
    // becomes "?" like a character the code page lacks.
    auto it = std::lower_bound(reverse_table.begin(), reverse_table.end(), c,
                               [](const auto& e, char32_t v) { return e.first < v; });
    if (it != reverse_table.end() && it->first == c) {
      out += static_cast<char>(it->second);
    } else {
      out += '?';
      exact = false;
    }
  }
  return exact;
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  from_utf8(utf8, out);
  return out;
}

bool looks_like_utf8(std::string_view text, bool cut_allowed) {
  bool beyond_ascii = false;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : 9;
    // 9 marks a byte that cannot start a sequence. A Windows-1250 "ł" (0xB3) standing where a
    // character should start is refused here.
    if (n == 9 || c == 0xC0 || c == 0xC1 || c > 0xF4) return false;
    if (n > 0) beyond_ascii = true;
    for (std::size_t k = 1; k <= n; ++k) {
      if (i + k >= text.size()) return cut_allowed && beyond_ascii;
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n + 1;
  }
  // Plain ASCII gives false, which costs text_file_as_cp1250 nothing: such bytes are the same in
  // both encodings.
  return beyond_ascii;
}

std::string text_file_as_cp1250(std::string_view bytes) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(bom)) bytes.remove_prefix(bom.size());
  if (looks_like_utf8(bytes)) return from_utf8(bytes);
  return std::string(bytes);
}

}  // namespace hlv
