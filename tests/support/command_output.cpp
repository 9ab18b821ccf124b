/*
 * Runs a shell command through popen and gathers its whole standard output, which is given back
 * only when the shell exited normally with status 0.
 */
#include "support/command_output.h"

#include <sys/wait.h>

#include <cstdio>

namespace hlv::test {

std::optional<std::string> command_output(const std::string& command) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
  int status = ::pclose(p);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace hlv::test
