// The family's error handler and its lock-failure message. Line breaks in the texts are CR,
// as the family writes them.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// The report block: date and time, product and version, and the five values of the error.
std::string error_report_block(const runtime& rt, int number, std::string_view message,
                               std::string_view line_text, std::string_view routine, int line);

// Reacts to one error by its number (silence, a flag for the calling code, a message, a
// retry, the repair of a damaged table, the end of the program). `previous` is the handler to
// put back when the user cancels.
error_reaction P_ErrHandle(runtime& rt, int number, std::string_view message,
                           std::string_view line_text, std::string_view routine, int line,
                           const error_handler* previous = nullptr);

// Installs P_ErrHandle as the runtime's error handler, remembering the one in force.
void install_P_ErrHandle(runtime& rt);

// A message box for a lock that failed (108 a table, 109 or 130 a record) or another error.
void err_fix(runtime& rt, int number, std::string_view text);

}  // namespace hlv
