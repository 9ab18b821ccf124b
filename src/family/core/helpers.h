// The small routines nearly every part of the family calls.
#pragma once

#include <string>
#include <string_view>

namespace hlv {

// A number as zero-filled text of exactly `width` characters: strzero(7, 2) is "07",
// strzero(-5, 4) is "00-5", and a number whose whole part does not fit gives asterisks.
std::string strzero(double number, int width, int decimals = 0);

// A folder with a trailing separator, ready for a file name: blanks around are dropped, an
// empty folder stays empty, and a folder that already ends in "\" or "/" is kept as it is.
// On POSIX the separator appended is "/".
std::string fun_pth(std::string_view path);

// The number through a display picture ("9" a digit, "." the point, "," a thousands
// separator, other characters as they stand), or as many blanks as the picture is long when
// the number is exactly zero. A number that does not fit, NaN and the infinities give
// asterisks across the picture.
std::string transzero(double number, std::string_view picture);

// A number through a display picture, without transzero's blank zero.
std::string transform(double number, std::string_view picture);

// The family's two-way choice function. Like a function call, both values are computed
// before the choice.
template <class T>
T iif(bool condition, T when_true, T when_false) {
  return condition ? std::move(when_true) : std::move(when_false);
}

// Blanks (and only blanks) removed from both ends.
std::string_view trim(std::string_view s);
std::string_view ltrim(std::string_view s);
std::string_view rtrim(std::string_view s);

}  // namespace hlv
