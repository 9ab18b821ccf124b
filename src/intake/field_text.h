// How the office's text files are read: the leading number of a field and letter case in
// Windows-1250.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hlv {

// Leading blanks are skipped, then an optional sign and the digits that follow it are read up
// to the first character that is no digit; a text without a number gives 0. " 75" gives 75,
// "-1" gives -1, "TAK" gives 0, "12 34" gives 12, "12.5" gives 12 (every number the files
// carry is whole). A number too large for 64 bits gives the nearest 64-bit value, so that a
// damaged file is read without overflow.
std::int64_t leading_number(std::string_view text);

// Upper case in Windows-1250: a to z and the accented letters of the code page (ą Ą, ś Ś,
// ł Ł, ż Ż, ź Ź, ...), every other byte as it is.
unsigned char upper_1250(unsigned char c);
std::string upper_1250(std::string_view text);

}  // namespace hlv
