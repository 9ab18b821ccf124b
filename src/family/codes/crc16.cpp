#include "family/codes/crc16.h"

#include <array>
#include <cstddef>

namespace hlv {
namespace {

// Sixteen tables of the polynomial 0x1021: slice[k][x] is what the byte x followed by k zero
// bytes does to a CRC that starts at 0. The CRC is linear, so sixteen bytes can be taken at
// once: the register goes into the first two of them, and every byte's effect is looked up
// in the table of its distance from the end, independently of the others.
constexpr std::size_t slices = 16;
using slice_tables = std::array<std::array<std::uint32_t, 256>, slices>;

constexpr slice_tables make_slices() {
  slice_tables t{};
  for (unsigned n = 0; n < 256; ++n) {
    unsigned crc = n << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    t[0][n] = crc & 0xffff;
  }
  for (std::size_t k = 1; k < slices; ++k)
    for (unsigned n = 0; n < 256; ++n) {
      unsigned prev = t[k - 1][n];
      t[k][n] = ((prev << 8) ^ t[0][prev >> 8]) & 0xffff;
    }
  return t;
}

constexpr slice_tables slice = make_slices();

}  // namespace

std::uint16_t crc16_xmodem(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  unsigned crc = 0;
  for (; n >= slices; n -= slices, p += slices) {
    unsigned first = crc ^ (unsigned{p[0]} << 8 | p[1]);
    crc = slice[15][first >> 8] ^ slice[14][first & 0xff] ^ slice[13][p[2]] ^ slice[12][p[3]] ^
          slice[11][p[4]] ^ slice[10][p[5]] ^ slice[9][p[6]] ^ slice[8][p[7]] ^ slice[7][p[8]] ^
          slice[6][p[9]] ^ slice[5][p[10]] ^ slice[4][p[11]] ^ slice[3][p[12]] ^ slice[2][p[13]] ^
          slice[1][p[14]] ^ slice[0][p[15]];
  }
  for (; n > 0; --n, ++p) crc = ((crc << 8) ^ slice[0][(crc >> 8) ^ *p]) & 0xffff;
  return static_cast<std::uint16_t>(crc);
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
