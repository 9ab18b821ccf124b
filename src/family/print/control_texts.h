// The printer control texts of the text reports (scl1, nlq1, p10, wysuw, ...): escape
// sequences for the printer type pri_prt, which report routines put into their lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "family/core/variables.h"

namespace hlv {

// The names of the control texts, in the order of the printer settings.
const std::vector<std::string>& control_text_names();

// The control texts for printer type `type`: "P" a PCL laser printer with text scaling and
// orientation, "H" a PCL printer without them, "E" an ESC/P dot-matrix printer, "A" a printer
// that takes none (every text empty). `symbol_set` is PRI_PAG, the PCL symbol set that
// follows ESC ( in the pitch selections. Nothing for any other type.
std::vector<std::pair<std::string, std::string>> control_texts(std::string_view type,
                                                               std::string_view symbol_set);

// Sets the control texts for pri_prt with PRI_PAG; for another type they keep their values.
void set_control_texts(variables& v);

}  // namespace hlv
