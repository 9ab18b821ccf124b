// "The number in" a text, as the office's files are read: the leading numeric value.
#pragma once

#include <cstdint>
#include <string_view>

namespace hlv {

// Leading blanks are skipped, then an optional sign and the digits that follow it are read up
// to the first character that is no digit; a text without a number gives 0. " 75" gives 75,
// "-1" gives -1, "TAK" gives 0, "12 34" gives 12, "12.5" gives 12 (every number the files
// carry is whole). A number too large for 64 bits gives the nearest 64-bit value, so that a
// damaged file is read without overflow.
std::int64_t leading_number(std::string_view text);

}  // namespace hlv
