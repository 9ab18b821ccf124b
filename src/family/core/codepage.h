// The program's one table of Windows-1250, and the conversions between that text and UTF-8
// for the edges that speak UTF-8 (the Qt views, XML documents, the file system's names).
#pragma once

#include <string>
#include <string_view>

namespace hlv {

// The Unicode character of a Windows-1250 byte. The five bytes the code page leaves unused
// (0x81, 0x83, 0x88, 0x90, 0x98) stand for the control characters of the same number, as on
// Windows, so that every byte goes there and back unchanged.
char32_t cp1250_to_unicode(unsigned char byte);

std::string to_utf8(std::string_view cp1250);
// Characters that Windows-1250 cannot hold, and bytes that are no UTF-8, become "?".
std::string from_utf8(std::string_view utf8);
// The same; false when anything had to become "?".
bool from_utf8(std::string_view utf8, std::string& out);

// True when `text` is well-formed UTF-8 and holds at least one character beyond ASCII, which
// Windows-1250 text with Polish letters practically never is. A sequence cut by the end of
// the text counts as well-formed when `cut_allowed`, for a text read in pieces.
bool looks_like_utf8(std::string_view text, bool cut_allowed = false);
// The bytes of a text file that should be Windows-1250: a UTF-8 byte-order mark at the start
// is dropped, and a text that looks like UTF-8 is converted.
std::string text_file_as_cp1250(std::string_view bytes);

}  // namespace hlv
