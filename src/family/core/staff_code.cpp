#include "family/core/staff_code.h"

#include <cmath>

namespace hlv {

std::optional<staff_code> staff_code::of(double number) {
  // 2^63 is a double; every whole double below it in size is an exact 64-bit integer.
  constexpr double limit = 9223372036854775808.0;
  if (!(number >= -limit && number < limit) || number != std::trunc(number)) return std::nullopt;
  return whole(static_cast<std::int64_t>(number));
}

}  // namespace hlv
