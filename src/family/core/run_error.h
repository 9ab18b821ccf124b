// Failures that routines report to the error handler in force, and how the handler answers.
// The family installs its handler (P_ErrHandle) in the runtime; with none installed a
// routine reports nothing beyond its result.
#pragma once

#include <functional>
#include <string>

#include "family/core/result.h"

namespace hlv {

// The failure (its message names the file or table concerned) and where it happened.
struct run_error : failure {
  std::string line_text;  // the operation that failed, as the report block shows it
  std::string routine;    // the routine that ran it
  int line = 0;
};

enum class error_reaction {
  resume,  // go on after the failing operation, which then reports failure
  retry,   // run the failing operation again
};

using error_handler = std::function<error_reaction(const run_error&)>;

}  // namespace hlv
