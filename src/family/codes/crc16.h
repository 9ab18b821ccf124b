// The family's 16-bit CRC of a text (CRC-16/XMODEM), as the control files carry it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hlv {

// CRC-16/XMODEM of the bytes: polynomial 0x1021, initial value 0, nothing reflected, no
// final exclusive or.
std::uint16_t crc16_xmodem(std::string_view bytes);

// The CRC in upper-case hexadecimal without leading zeros ("31C3" for "123456789", "A05" for
// 0x0A05), and "00" when it is 0.
std::string sum_16(std::string_view text);

}  // namespace hlv
