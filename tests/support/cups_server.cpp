/*
 * Starts a Python script that serves print queues, with the object's temporary folder and the
 * queue names as arguments, and points this process at its port. Jobs are read back as files from
 * jobs/ and the queue's name under that folder. The destructor stops the server first, then clears
 * both settings the constructor made.
 */
#include "support/cups_server.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace hlv::test {

namespace fs = std::filesystem;

own_cups_server::own_cups_server(const std::vector<std::string>& queues) {
  std::vector<std::string> argv{python_with("os"),
                                (scripts_folder() / "cups_test_server.py").string(),
                                root_.path().string()};
  argv.insert(argv.end(), queues.begin(), queues.end());
  proc_ = std::make_unique<server_process>(argv);
  std::string server = "127.0.0.1:" + std::to_string(proc_->port());
  ::setenv("CUPS_SERVER", server.c_str(), 1);
  // The variable reaches child processes; this call also covers a CUPS library that has already
  // settled on a server.
  cupsSetServer(server.c_str());
}

own_cups_server::~own_cups_server() {
  proc_->stop();
  cupsSetServer(nullptr);
  ::unsetenv("CUPS_SERVER");
}

std::vector<std::string> own_cups_server::jobs(const std::string& queue,
                                               std::size_t expected) const {
  const fs::path folder = root_.path() / "jobs" / queue;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  std::vector<std::pair<int, fs::path>> found;
  for (;;) {
    found.clear();
    // With an error code, a queue folder that does not exist yet counts as empty instead of
    // throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      std::string name = e.path().filename().string();
      if (name.rfind("job-", 0) == 0) found.emplace_back(std::atoi(name.c_str() + 4), e.path());
    }
    // After 15 seconds the jobs found so far are returned, even if fewer than expected.
    if (found.size() >= expected || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Sorts by number, so job-9 comes before job-10, which sorting by name would reverse.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (const auto& [id, path] : found) out.push_back(read_bytes(path));
  return out;
}

}  // namespace hlv::test
