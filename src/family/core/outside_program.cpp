/*
 * Starts a program from its path with a ready argument vector, blocks until that child has ended,
 * and turns the outcome into an exit status or an empty optional.
 */
#include "family/core/outside_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace hlv {

std::optional<int> run_and_wait(const std::filesystem::path& program,
                                const std::vector<std::string>& args, std::string* error) {
  // Owns the characters argv points into, so it must be complete before the pointers are taken.
  std::vector<std::string> argv_text{program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn, not posix_spawnp: the program is the file named, never one found on PATH.
  int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns its error number instead of setting errno.
  if (rc != 0) {
    if (error) *error = std::generic_category().message(rc);
    return std::nullopt;
  }
  int status = 0;
  // A signal to this process can interrupt the wait; trying again still collects the child.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      if (error) *error = std::generic_category().message(errno);
      return std::nullopt;
    }
  }
  if (!WIFEXITED(status)) {
    if (error) *error = "ended by signal " + std::to_string(WTERMSIG(status));
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace hlv
