// Running an outside program of the family (the fiscal communication program, the label
// printer's program) and waiting for it. The program gets its arguments as they are, one by
// one: no command interpreter sees them, so a blank, a quote or a semicolon in a printer name
// or a path is just a character of that argument.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "family/core/result.h"

namespace hlv {

// Runs `program` with `args`, and waits for it to end. Its exit status, or the failure when it
// could not be started or ended by a signal.
result<int> run_and_wait(const std::filesystem::path& program,
                         const std::vector<std::string>& args);

}  // namespace hlv
