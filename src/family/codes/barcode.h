// EAN-8 and EAN-13 bar patterns and their pictures, for the family's kit labels.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// The 67-module EAN-8 pattern ("1" a dark module) of 7 digits with their check digit added,
// or of 8 digits as they stand (the check digit is not verified). The full 8-digit code goes
// into `glob_bar`. Any other length gives an empty text and leaves `glob_bar` alone. A
// character that is not a digit is encoded as 0.
std::string gen_ean8(runtime& rt, std::string_view code);

// The 95-module EAN-13 pattern of 12 digits with their check digit added, or of 13 digits as
// they stand; otherwise as gen_ean8. The first digit is carried by the parity of the next six.
std::string gen_ean13(runtime& rt, std::string_view code);

// The pattern drawn black on white and encoded as a JPEG of quality 80: `module_width` pixels
// per module (at least 1), ten modules of quiet zone on each side and 10 pixels above, data
// bars 50 and guard bars 55 pixels high times `height_factor` (below 1 it is 0.5). Heights are
// rounded to whole pixels half up, so factor 0.5 gives data bars of 25, guard bars of 28 and a
// picture 48 high that keeps 10 pixels below the guard bars as well. A pattern shorter than 90
// modules is laid out as EAN-8, a longer one as EAN-13. The digits are not drawn; the flag is
// there for the callers that pass it. Empty when the picture cannot be made (wider or higher
// than a JPEG can be).
std::string draw_ean(std::string_view bars, int module_width, double height_factor,
                     bool digits = false);

}  // namespace hlv
