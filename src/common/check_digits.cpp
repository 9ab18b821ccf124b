/*
 * Scans bytes from the end, skipping non-digits: "AB 12-34" gives "4321".
 */
#include "common/check_digits.h"

namespace hlv {

std::string trans_9(std::string_view text) {
  std::string out;
  for (auto it = text.rbegin(); it != text.rend() && out.size() < 9; ++it)
    if (*it >= '0' && *it <= '9') out += *it;
  return out;
}

}  // namespace hlv
