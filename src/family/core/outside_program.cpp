/*
 * Starts a program with this process's environment, blocks until it ends and folds a failed start,
 * a failed wait, a death by signal and a normal exit into one result.
 */
#include "family/core/outside_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace hlv {

result<int> run_and_wait(const std::filesystem::path& program,
                         const std::vector<std::string>& args) {
  std::vector<std::string> argv_text{program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argv_text, which must not change from here on.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn, not posix_spawnp: the program is the file named, never one found on PATH.
  int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return fail(std::generic_category().message(rc));
  int status = 0;
  // A signal can interrupt the wait, which is then repeated.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return fail(std::generic_category().message(errno));
  if (!WIFEXITED(status)) return fail("ended by signal " + std::to_string(WTERMSIG(status)));
  // A non-zero status is still a value, not a failure.
  return WEXITSTATUS(status);
}

}  // namespace hlv
