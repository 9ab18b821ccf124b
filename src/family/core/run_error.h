// Failures that routines report to the error handler in force, and how the handler answers.
// The family installs its handler (P_ErrHandle) in the runtime; with none installed a
// routine reports nothing beyond its result.
#pragma once

#include <functional>
#include <string>

namespace hlv {

struct run_error {
  int number = 0;
  std::string message;    // names the file or table concerned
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
