// Text as the table files hold it. Tables keep UTF-8 on disk, so that any SQLite tool and a
// later server database read them as they are, while the program works in Windows-1250.
// Every one of the 256 Windows-1250 bytes survives the round trip, the five bytes that code
// page leaves undefined included (they travel as the C1 control characters of the same
// number).
#pragma once

#include <string>
#include <string_view>

#include "family/core/value.h"

namespace hlv {

std::string cp1250_to_store(std::string_view cp1250);
// Characters that Windows-1250 cannot hold become "?".
std::string store_to_cp1250(std::string_view utf8);
// The same into `out`, reusing its storage (reading many records).
void store_to_cp1250(std::string_view utf8, std::string& out);

// Dates as the tables keep them, "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss" (empty for the empty
// value); anything else reads as the empty value.
std::string date_to_store(const date& d);
std::string datetime_to_store(const datetime& t);
date date_from_store(const unsigned char* p, int n);
datetime datetime_from_store(const unsigned char* p, int n);

}  // namespace hlv
