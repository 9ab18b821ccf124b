// comm_ini: the family initialiser. Runs once at start-up, in the working folder, and creates
// every family default the shared routines read. Dated choices (VAT rates, the invoice name)
// are made once from the runtime's clock: a run that crosses 2011.01.01 keeps what it chose.
#pragma once

#include "family/core/runtime.h"

namespace hlv {

inline constexpr const char* family_name = "Halvik-HLV_K22";
inline constexpr const char* family_version = "v.1.08f";

void comm_ini(runtime& rt);

// "(Halvik-HLV_K22 v.1.08f) (A B C)" from the header lines line_adr1..3.
std::string family_caption(const runtime& rt);

}  // namespace hlv
