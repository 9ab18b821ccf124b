#include "family/text/letter_case.h"

#include <array>

namespace hlv {

namespace {

struct case_tables {
  std::array<char, 256> upper{}, lower{};
};

// Capitals by byte: ASCII letters, the letters of 0x80-0xBF that have a capital
// (š ś ť ž ź ł ą ş ľ ż) and the block 0xE0-0xFE less the division sign.
case_tables make_tables() {
  case_tables t;
  for (int c = 0; c < 256; ++c) {
    t.upper[static_cast<std::size_t>(c)] = static_cast<char>(c);
    t.lower[static_cast<std::size_t>(c)] = static_cast<char>(c);
  }
  auto pair = [&](int up, int low) {
    t.upper[static_cast<std::size_t>(low)] = static_cast<char>(up);
    t.lower[static_cast<std::size_t>(up)] = static_cast<char>(low);
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c - 32, c);
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) pair(c - 0x20, c);
  const int pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
                          {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA}, {0xBC, 0xBE}, {0xAF, 0xBF}};
  for (const auto& p : pairs) pair(p[0], p[1]);
  return t;
}

const case_tables& tables() {
  static const case_tables t = make_tables();
  return t;
}

std::string map_bytes(std::string_view s, const std::array<char, 256>& m) {
  std::string out(s);
  for (char& c : out) c = m[static_cast<unsigned char>(c)];
  return out;
}

}  // namespace

std::string upper_1250(std::string_view text) {
  return map_bytes(text, tables().upper);
}
unsigned char upper_1250(unsigned char c) {
  return static_cast<unsigned char>(tables().upper[c]);
}
std::string lower_1250(std::string_view text) {
  return map_bytes(text, tables().lower);
}

}  // namespace hlv
