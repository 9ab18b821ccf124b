// Letter case of Windows-1250 text, one byte at a time: the ASCII letters, Polish and the
// other Central European letters of the code page.
#pragma once

#include <string>
#include <string_view>

namespace hlv {

// µ, ß and ˙ have no capital in the code page and stay as they are.
std::string upper_1250(std::string_view text);
unsigned char upper_1250(unsigned char c);
std::string lower_1250(std::string_view text);

}  // namespace hlv
