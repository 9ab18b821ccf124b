#include "support/servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace hlv::test {

namespace fs = std::filesystem;

namespace {
// Returns 0 for "not yet", so the caller can try again with more text: "port 2121" gives 0, and
// 2121 once a line end follows.
int parse_port(const std::string& out) {
  auto at = out.find("port ");
  if (at == std::string::npos) return 0;
  int port = 0;
  std::size_t i = at + 5;
  bool any = false;
  while (i < out.size() && out[i] >= '0' && out[i] <= '9') {
    port = port * 10 + (out[i++] - '0');
    any = true;
  }
  // The number must be complete: followed by something, not cut by the pipe.
  return any && i < out.size() ? port : 0;
}

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back. The
// caller owns the descriptor; the socket is not listening yet.
int bound_socket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in a = loopback(0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}
}  // namespace

server_process::server_process(const std::vector<std::string>& argv) {
  // A server that ends at once (a busy machine's fork or import gone wrong) gets two more
  // tries; one that does not name its port within the time is not tried again.
  std::string said;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (start(argv, said)) return;
    if (said.find("(timed out)") != std::string::npos) break;
  }
  std::string command;
  for (const auto& a : argv) command += (command.empty() ? "" : " ") + a;
  throw std::runtime_error("server did not start: " + command + ": " + said);
}

bool server_process::start(const std::vector<std::string>& argv, std::string& said) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (!std::getenv("HLV_TEST_VERBOSE"))
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int rc = ::posix_spawnp(&pid_, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  std::string text;
  bool ended = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) {
      ended = true;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
    port_ = parse_port(text);
  }
  // Kept open until the server stops: a closed pipe would end it at its next line of output.
  out_fd_ = out[0];
  if (port_ != 0) return true;
  int status = 0;
  if (ended && ::waitpid(pid_, &status, 0) == pid_) {
    pid_ = -1;
    said = "'" + text + "' (ended with " +
           (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status))) +
           ")";
  } else {
    said = "'" + text + "' (timed out)";
  }
  stop();
  return false;
}

server_process::~server_process() {
  stop();
}

// A successful waitpid also reaps the child. Its id may then be reused, so pid_ is cleared to keep
// stop() from signalling a stranger.
bool server_process::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void server_process::stop() {
  if (out_fd_ >= 0) ::close(out_fd_);
  out_fd_ = -1;
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // A server script ends its own server on the signal; one killed before it has would leave
  // that server holding its port, which a restart on the same port needs.
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

fs::path scripts_folder() {
  // tests/support/servers.cpp -> scripts/
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "scripts";
}

// HLV_PYTHON wins without a check. Otherwise the first interpreter that can import the module is
// taken, and plain python3 when none can. The module name goes into a shell command unquoted, so
// it must be a plain name.
std::string python_with(std::string_view module) {
  if (const char* p = std::getenv("HLV_PYTHON"); p && *p) return p;
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    std::string cmd =
        std::string(candidate) + " -c 'import " + std::string(module) + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return candidate;
  }
  return "python3";
}

// Nothing holds the port after the return, so another program may take it first.
int free_loopback_port() {
  int port = 0;
  int fd = bound_socket(port);
  ::close(fd);
  return port;
}

silent_listener::silent_listener() {
  fd_ = bound_socket(port_);
  // Nothing accepts here, yet the kernel completes connections up to the backlog: a client
  // connects and then gets no answer.
  if (::listen(fd_, 16) != 0) throw std::runtime_error("listen");
}

silent_listener::~silent_listener() {
  ::close(fd_);
}

// Only the exact value pure-ftpd selects that server; anything else, or no value, means pyftpdlib.
ftp_server_kind ftp_server_kind_from_environment() {
  const char* e = std::getenv("HLV_TEST_FTP_SERVER");
  return e && std::string_view(e) == "pure-ftpd" ? ftp_server_kind::pure_ftpd
                                                 : ftp_server_kind::pyftpdlib;
}

std::optional<std::string> ftp_server_unavailable(ftp_server_kind kind) {
  if (kind == ftp_server_kind::pyftpdlib) return std::nullopt;
  if (::geteuid() != 0) return "pure-ftpd runs as root only";
  if (!fs::exists("/usr/sbin/pure-ftpd")) return "pure-ftpd is not installed (scripts/setup)";
  return std::nullopt;
}

own_ftp_server::own_ftp_server(ftp_server_kind kind) : kind_(kind) {
  // The folders must exist before start(), which hands work/ro to the script as the read-only one.
  fs::create_directories(root_ / "work" / "ro");
  target_.user = "hlvtest";
  target_.password = "Sekret-123";
  target_.folder = "work/";
  target_.disk = root_ / "work";
  target_.read_only = "ro/";
  target_.tag = "t" + std::to_string(::getpid()) + "_";
  start(0);
}

void own_ftp_server::start(int port) {
  std::vector<std::string> argv;
  if (kind_ == ftp_server_kind::pure_ftpd) {
    if (auto why = ftp_server_unavailable(kind_)) throw std::runtime_error(*why);
    // The system's interpreter, whose crypt module hashes the test user's password.
    argv = {python_with("crypt"), (scripts_folder() / "pure_ftpd_test_server.py").string()};
  } else {
    argv = {python_with("pyftpdlib"), (scripts_folder() / "ftp_test_server.py").string()};
  }
  for (std::string a : {root_.path().string(), target_.user, target_.password,
                        std::string("--read-only"), std::string("work/ro")})
    argv.push_back(a);
  // Port 0 leaves the choice to the script; restart() passes the earlier port.
  if (port != 0) {
    argv.push_back("--port");
    argv.push_back(std::to_string(port));
  }
  proc_ = std::make_unique<server_process>(argv);
  target_.host = "127.0.0.1:" + std::to_string(proc_->port());
}

void own_ftp_server::restart() {
  // Read before proc_ is replaced, so the server returns under the same host and port and copies
  // of the target stay valid.
  int port = proc_->port();
  proc_->stop();
  start(port);
}

namespace {
std::string url_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Turns "a%40b" into "a@b"; a % with fewer than two characters after it is copied as it
    // stands.
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

test_ftp::test_ftp() {
  const char* env = std::getenv("HLV_TEST_FTP");
  if (!env || !*env) {
    own_ = std::make_unique<own_ftp_server>(ftp_server_kind_from_environment());
    target_ = own_->target();
    return;
  }
  std::string_view url(env);
  if (url.substr(0, 6) != "ftp://") throw std::runtime_error("HLV_TEST_FTP: not ftp://");
  url.remove_prefix(6);
  // Takes the last @ before the path, so neither an @ in the password nor one in the folder
  // misleads it. "u:p%40q@host:2121/in" gives user u, password p@q, host host:2121 and folder in/.
  // Decoding comes after splitting, so an encoded separator stays part of its field.
  auto at = url.rfind('@', url.find('/'));
  if (at == std::string_view::npos) throw std::runtime_error("HLV_TEST_FTP: no user");
  std::string_view login = url.substr(0, at);
  auto colon = login.find(':');
  target_.user = url_decode(login.substr(0, colon));
  target_.password = colon == std::string_view::npos ? "" : url_decode(login.substr(colon + 1));
  url.remove_prefix(at + 1);
  auto slash = url.find('/');
  target_.host = std::string(url.substr(0, slash));
  target_.folder = slash == std::string_view::npos ? "" : url_decode(url.substr(slash + 1));
  // The tag is appended directly to the folder, which therefore needs its closing slash.
  if (!target_.folder.empty() && target_.folder.back() != '/') target_.folder += '/';
  target_.tag = "t" + std::to_string(::getpid()) + "_";
}

// Port 0 lets Python choose, and its "Serving HTTP on ... port N" line is what parse_port reads;
// -u keeps that line from waiting in a buffer.
http_folder_server::http_folder_server(const fs::path& folder)
    : proc_({python_with("http.server"), "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
             "--directory", folder.string()}) {}

void use_ftp_exchange(runtime& rt, const ftp_target& t) {
  auto& v = rt.vars();
  v.set("con_on", 1.0);
  v.set("con_name", t.host);
  v.set("con_uid", t.user);
  v.set("con_pwd", t.password);
  // Ends in the tag, as in work/t4711_, so processes sharing a server get different values.
  v.set("con_fol", t.folder + t.tag);
}

}  // namespace hlv::test
