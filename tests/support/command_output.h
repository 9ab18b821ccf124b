// Runs an outside tool and takes what it prints, for tests that compare with independent tools.
#pragma once

#include <optional>
#include <string>

namespace hlv::test {

// The standard output of `command` run by /bin/sh, or nothing when it could not be run or
// ended with a status other than 0.
std::optional<std::string> command_output(const std::string& command);

}  // namespace hlv::test
