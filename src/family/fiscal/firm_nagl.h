// firm_nagl: the company header at the top of a printed report.
#pragma once

#include "family/core/runtime.h"

namespace hlv {

// Prints, through ldr, the first company header line wide and in high quality (nlq1 p5 before
// it, p10 after), the second and the third line, adds 3 to the report's line counter ll, and
// prints a line of nlq0 n0 p10 that returns the printer to normal print.
void firm_nagl(runtime& rt);

}  // namespace hlv
