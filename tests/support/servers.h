// Real servers for integration tests, on loopback ports only: a program started for the
// test and stopped with it, a port nobody listens on, a listener that never answers, and
// the FTP server the tests talk to (the one named by HLV_TEST_FTP, or one of our own).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_env.h"

namespace hlv::test {

// A server program. It must print "port N" (as part of a line) on its standard output once
// it listens on 127.0.0.1 port N.
class server_process {
 public:
  explicit server_process(const std::vector<std::string>& argv);
  ~server_process();
  server_process(const server_process&) = delete;
  server_process& operator=(const server_process&) = delete;

  int port() const { return port_; }
  // Stops the server (SIGTERM, SIGKILL when it does not end) and reaps it; idempotent.
  void stop();
  // True while the process has not ended.
  bool running();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int out_fd_ = -1;
};

std::filesystem::path scripts_folder();
// An interpreter that can import `module` (the system's python3 has the Debian packages).
std::string python_with(std::string_view module);

// A loopback port on which nothing listens.
int free_loopback_port();

// A loopback port that accepts connections (the kernel completes them) and never answers:
// a server that hangs.
class silent_listener {
 public:
  silent_listener();
  ~silent_listener();
  silent_listener(const silent_listener&) = delete;
  silent_listener& operator=(const silent_listener&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Where an FTP test works: host ("127.0.0.1:PORT"), login, and a remote folder prefix
// ending in "/" (relative to the login folder, or absolute) that the test may fill.
struct ftp_target {
  std::string host, user, password;
  std::string folder;
  // The folder on disk behind `folder` when the test runs its own server; empty for a
  // server named by HLV_TEST_FTP.
  std::filesystem::path disk;
  // A folder under `folder` that the user may read but not write ("ro/"); empty when the
  // server is not ours.
  std::string read_only;
  // A name prefix unique to this test process, so that tests sharing a server do not meet.
  std::string tag;
};

// An FTP server of our own (python3-pyftpdlib) serving a temporary folder.
class own_ftp_server {
 public:
  own_ftp_server();
  const ftp_target& target() const { return target_; }
  void stop() { proc_->stop(); }

 private:
  temp_folder root_;
  ftp_target target_;
  std::unique_ptr<server_process> proc_;
};

// The server named by HLV_TEST_FTP=ftp://user:password@127.0.0.1:PORT/folder/ when it is set,
// otherwise an own_ftp_server started now.
class test_ftp {
 public:
  test_ftp();
  const ftp_target& target() const { return target_; }
  bool own() const { return own_ != nullptr; }

 private:
  std::unique_ptr<own_ftp_server> own_;
  ftp_target target_;
};

// A web server (python3 -m http.server) serving `folder`.
class http_folder_server {
 public:
  explicit http_folder_server(const std::filesystem::path& folder);
  int port() const { return proc_.port(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  void stop() { proc_.stop(); }

 private:
  server_process proc_;
};

}  // namespace hlv::test
