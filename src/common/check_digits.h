// Check digits, checksums, barcodes and the small byte routines of the family.
#pragma once

#include <string>
#include <string_view>

namespace hlv {

// The last nine digits of `text` in reverse order (fewer when it has fewer); applied twice,
// the last nine digits in text order.
std::string trans_9(std::string_view text);

}  // namespace hlv
