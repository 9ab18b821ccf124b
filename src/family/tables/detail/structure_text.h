// What the parsers of a table's structure and of its order keys share: the characters of
// names and numbers (ASCII only, so that a name reads the same in every code page) and the
// way they report a failure. Internal to the table layer.
#pragma once

#include <string>
#include <utility>

namespace hlv {

inline bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace hlv
