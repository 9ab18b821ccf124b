#include "family/codes/crc16.h"

#include <array>

namespace hlv {
namespace {

// The standard table of the polynomial 0x1021, split into its high and its low bytes: one
// step of the CRC is then two independent byte lookups.
struct split_table {
  std::array<std::uint8_t, 256> high{}, low{};
};

constexpr split_table make_split_table() {
  split_table t;
  for (unsigned n = 0; n < 256; ++n) {
    unsigned crc = n << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    t.high[n] = static_cast<std::uint8_t>(crc >> 8);
    t.low[n] = static_cast<std::uint8_t>(crc);
  }
  return t;
}

constexpr split_table table = make_split_table();

}  // namespace

std::uint16_t crc16_xmodem(std::string_view bytes) {
  unsigned high = 0, low = 0;
  for (char c : bytes) {
    unsigned index = high ^ static_cast<unsigned char>(c);
    high = low ^ table.high[index];
    low = table.low[index];
  }
  return static_cast<std::uint16_t>(high << 8 | low);
}

std::string sum_16(std::string_view text) {
  unsigned crc = crc16_xmodem(text);
  if (crc == 0) return "00";
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = 12; shift >= 0; shift -= 4)
    if (unsigned nibble = (crc >> shift) & 15; nibble != 0 || !out.empty()) out += hex[nibble];
  return out;
}

}  // namespace hlv
