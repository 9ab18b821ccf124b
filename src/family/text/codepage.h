// Conversion between the program's Windows-1250 text and UTF-8, for the edges that speak
// UTF-8 (the Qt views, XML documents, the terminal).
#pragma once

#include <string>
#include <string_view>

namespace hlv {

std::string to_utf8(std::string_view cp1250);
// Characters that Windows-1250 cannot hold become "?".
std::string from_utf8(std::string_view utf8);
// Any encoding iconv knows into Windows-1250; false when the input is not valid there.
bool convert_to_cp1250(std::string_view text, const char* from_encoding, std::string& out);

}  // namespace hlv
