// Real servers for integration tests, on loopback ports only: a program started for the
// test and stopped with it, a port nobody listens on, a listener that never answers, and
// the FTP server the tests talk to (the one named by HLV_TEST_FTP, or one of our own).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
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
  // One start: false when the program ended before it named its port (`said`: what it
  // printed, and how it ended).
  bool start(const std::vector<std::string>& argv, std::string& said);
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

// The FTP servers the tests start themselves. pyftpdlib passes the bytes of an ASCII transfer
// unchanged and can be told to fail in the middle of one; pure-ftpd (Debian's package, run as
// root) converts line ends in ASCII mode as many servers in the field do: CR LF is stored as
// LF, and a download sends every LF as CR LF, one that follows a CR too.
enum class ftp_server_kind { pyftpdlib, pure_ftpd };

// pure-ftpd when HLV_TEST_FTP_SERVER is "pure-ftpd", otherwise pyftpdlib.
ftp_server_kind ftp_server_kind_from_environment();
// Why a server of this kind cannot run here (not root, package missing), or nothing.
std::optional<std::string> ftp_server_unavailable(ftp_server_kind kind);

// An FTP server of our own serving a temporary folder.
class own_ftp_server {
 public:
  explicit own_ftp_server(ftp_server_kind kind = ftp_server_kind::pyftpdlib);
  const ftp_target& target() const { return target_; }
  ftp_server_kind kind() const { return kind_; }
  void stop() { proc_->stop(); }
  // Starts the server again on the same port over the same folder, as a server that was down
  // for a while and is back.
  void restart();

 private:
  void start(int port);
  ftp_server_kind kind_;
  temp_folder root_;
  ftp_target target_;
  std::unique_ptr<server_process> proc_;
};

// The server named by HLV_TEST_FTP=ftp://user:password@127.0.0.1:PORT/folder/ when it is set,
// otherwise an own_ftp_server of the kind the environment names, started now.
class test_ftp {
 public:
  test_ftp();
  const ftp_target& target() const { return target_; }
  bool own() const { return own_ != nullptr; }

 private:
  std::unique_ptr<own_ftp_server> own_;
  ftp_target target_;
};

// The connection settings of the run set to exchange through `t`'s folder over FTP.
void use_ftp_exchange(runtime& rt, const ftp_target& t);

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
