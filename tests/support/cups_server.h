// A print server (cupsd) of the test's own, on a loopback port, with raw queues whose device
// keeps every job as a file: what a print run sent arrives there byte for byte.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/servers.h"
#include "support/test_env.h"

namespace hlv::test {

class own_cups_server {
 public:
  // Starts the server with `queues` and makes it this process's print server
  // (CUPS_SERVER), so that every print of the test goes to it.
  explicit own_cups_server(const std::vector<std::string>& queues);
  ~own_cups_server();

  int port() const { return proc_->port(); }
  // The jobs that reached `queue`, oldest first, each as its bytes; waits a moment for jobs
  // still on their way, until `expected` have arrived.
  std::vector<std::string> jobs(const std::string& queue, std::size_t expected = 1) const;

 private:
  temp_folder root_;
  std::unique_ptr<server_process> proc_;
};

}  // namespace hlv::test
