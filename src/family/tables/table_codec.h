// Text as the table files hold it. Tables keep UTF-8 on disk, so that any SQLite tool and a
// later server database read them as they are, while the program works in Windows-1250.
// Every one of the 256 Windows-1250 bytes survives the round trip, the five bytes that code
// page leaves undefined included (they travel as the C1 control characters of the same
// number).
#pragma once

#include <string>
#include <string_view>

namespace hlv {

std::string cp1250_to_store(std::string_view cp1250);
// Characters that Windows-1250 cannot hold become "?".
std::string store_to_cp1250(std::string_view utf8);
// The same into `out`, reusing its storage (reading many records).
void store_to_cp1250(std::string_view utf8, std::string& out);

}  // namespace hlv
