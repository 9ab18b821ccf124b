// The user list report on a printer (or into the PDF file that the print dialog's "print to
// file" names).
#pragma once

#include <QPrinter>

#include "dialogs/users/dr_kody.h"

namespace hlv::ui {

// Draws the report page by page; false when the printer could not be started.
bool print_dr_kody(const dr_kody_report& report, QPrinter& printer);

}  // namespace hlv::ui
