#include "family/net/ftp_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <vector>

#include "family/files/files.h"
#include "family/net/ftp_listing.h"
#include "family/net/net_options.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

struct internet_object {
  std::string agent;
  net_timeouts timeouts;
};

struct ftp_connection {
  inet_handle parent = 0;
  CURL* easy = nullptr;
  // The operations run through a multi handle of the connection's own (see perform); the
  // control connection is kept with the others (see shared_connections).
  CURLM* multi = nullptr;
  std::string host, user, password;
  net_timeouts timeouts;
  std::string entry;  // the login folder as the server names it; empty when unknown
  std::string cwd;    // absolute, once ftp_set_current_directory has set it
  bool cwd_set = false;
  // A listing or a change of folder moved the server's own current folder away from the
  // login folder, so relative names are sent made absolute from then on.
  bool server_moved = false;
  bool lost = false;  // the last operation timed out or lost the connection
  bool kept = false;  // the connection may come from, and go to, the kept ones

  ~ftp_connection() {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

// The process's handles. Everything runs on the user-interface thread, so no lock.
struct handle_table {
  inet_handle next = 1;
  std::map<inet_handle, internet_object> opens;
  std::map<inet_handle, std::unique_ptr<ftp_connection>> connections;
  std::size_t logins = 0;  // see ftp_logins
};

handle_table& handles() {
  static handle_table t;
  return t;
}

ftp_connection* connection(inet_handle h) {
  auto& t = handles();
  auto it = t.connections.find(h);
  return it == t.connections.end() ? nullptr : it->second.get();
}

std::string join_folder(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (out.empty()) return std::string(name);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

// The name as it goes to the server: absolute names stay, relative ones are taken from the
// current folder once the server's own folder can no longer be trusted.
std::string resolved(const ftp_connection& c, std::string_view remote) {
  if (!remote.empty() && remote.front() == '/') return std::string(remote);
  if (c.cwd_set) return join_folder(c.cwd, remote);
  if (c.server_moved && !c.entry.empty()) return join_folder(c.entry, remote);
  return std::string(remote);
}

// Logged-in control connections of handles made with keep_login outlive their handles for
// a while: the family's routines connect, do one operation and close, and a card's few
// operations in a row then cost one login instead of one each. libcurl gives a kept
// connection only to a handle for the same host, user and password, looks whether the server
// has closed it first, and closes one kept idle past kept_idle_seconds. A listing or a change
// of folder on such a handle closes its connection after it, so a kept connection is always
// in its login folder.
constexpr long kept_idle_seconds = 60;

CURLSH*& share_slot() {
  static CURLSH* share = nullptr;
  return share;
}

CURLSH* shared_connections() {
  CURLSH*& share = share_slot();
  if (!share && (share = curl_share_init()))
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  return share;
}

// ftp://host/ followed by the name with each segment escaped; an absolute name starts with
// an escaped "/" so that libcurl does not take it as relative to the login folder. Bytes go
// to the server as they are (Windows-1250 for Polish letters).
std::string url_for(const ftp_connection& c, std::string_view name) {
  std::string url = "ftp://" + c.host + "/";
  if (!name.empty() && name.front() == '/') {
    url += "%2F";
    name.remove_prefix(1);
  }
  std::size_t start = 0;
  for (;;) {
    auto slash = name.find('/', start);
    std::string_view seg =
        name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (!seg.empty()) {
      char* e = curl_easy_escape(c.easy, seg.data(), static_cast<int>(seg.size()));
      if (e) {
        url += e;
        curl_free(e);
      }
    }
    if (slash == std::string_view::npos) break;
    url += '/';
    start = slash + 1;
  }
  return url;
}

// Failures that say nothing about the file and everything about the line or the server.
bool connection_failure(CURLcode rc) {
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_LOGIN_DENIED:
      return true;
    default:
      return false;
  }
}

// The longest the transfer loop sleeps without looking at the transfer again.
constexpr int longest_wait_ms = 2;

// Runs the operation set on the connection's easy handle, as curl_easy_perform would. On a
// control connection kept from an earlier operation, this libcurl does not wait for the data
// connection it opens after the reply to PASV: curl_easy_perform then sleeps a whole second
// before it looks again. Here the loop looks again after a few milliseconds at most, so the
// data connection goes ahead as soon as it is up; time-outs stay libcurl's. It notes whether
// a failure was the connection's.
CURLcode perform(ftp_connection& c, bool with_data) {
  if (curl_multi_add_handle(c.multi, c.easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    CURLMcode mc = curl_multi_perform(c.multi, &running);
    if (mc == CURLM_OK && running) {
      long wait = -1;
      curl_multi_timeout(c.multi, &wait);
      if (wait < 0 || wait > longest_wait_ms) wait = longest_wait_ms;
      mc = curl_multi_poll(c.multi, nullptr, 0, static_cast<int>(wait), nullptr);
    }
    if (mc != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (!running) {
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(c.multi, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == c.easy) result = m->data.result;
      break;
    }
  }
  // New connections of the operation: a new control connection (a login) and, for a
  // transfer, its data connection.
  long connects = 0;
  if (result != CURLE_LOGIN_DENIED &&
      curl_easy_getinfo(c.easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects > 0)
    handles().logins += static_cast<std::size_t>(std::max(0L, connects - (with_data ? 1 : 0)));
  curl_multi_remove_handle(c.multi, c.easy);
  c.lost = connection_failure(result);
  return result;
}

std::size_t discard(char*, std::size_t size, std::size_t n, void*) {
  return size * n;
}

// Every operation starts from the same options: a listing leaves the handle switched to
// changing folders, and a quote list or upload flag must not leak into the next operation.
void prepare(ftp_connection& c) {
  CURL* e = c.easy;
  apply_net_options(e, c.timeouts);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
  if (!c.user.empty()) {
    curl_easy_setopt(e, CURLOPT_USERNAME, c.user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, c.password.c_str());
  }
  curl_easy_setopt(e, CURLOPT_FTP_USE_EPSV, 0L);
  curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(e, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
  curl_easy_setopt(e, CURLOPT_READFUNCTION, nullptr);
  curl_easy_setopt(e, CURLOPT_READDATA, nullptr);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(e, CURLOPT_QUOTE, nullptr);
  curl_easy_setopt(e, CURLOPT_PREQUOTE, nullptr);
  curl_easy_setopt(e, CURLOPT_POSTQUOTE, nullptr);
  curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 0L);
  curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 0L);
  curl_easy_setopt(e, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, nullptr);
  curl_easy_setopt(e, CURLOPT_DEBUGDATA, nullptr);
}

struct slist {
  curl_slist* p = nullptr;
  ~slist() { curl_slist_free_all(p); }
  void add(const std::string& s) { p = curl_slist_append(p, s.c_str()); }
};

// The server's reply codes to the commands sent, read from the exchange itself: a quoted
// command that may fail (prefixed "*") leaves no trace in libcurl's result, and libcurl may
// send commands of its own after it.
struct reply_log {
  struct entry {
    std::string command;
    int code = 0;
  };
  std::vector<entry> sent;

  int code_of(std::string_view command) const {
    for (const auto& e : sent)
      if (e.command == command) return e.code;
    return 0;
  }
};

int log_exchange(CURL*, curl_infotype type, char* data, std::size_t size, void* p) {
  auto* log = static_cast<reply_log*>(p);
  std::string_view line(data, size);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (type == CURLINFO_HEADER_OUT) {
    // The login line carries the password: it is not kept.
    log->sent.push_back(
        {line.substr(0, 5) == "PASS " ? std::string("PASS") : std::string(line), 0});
  } else if (type == CURLINFO_HEADER_IN && line.size() >= 4 && line[3] == ' ' && line[0] >= '1' &&
             line[0] <= '5' && !log->sent.empty() && log->sent.back().code == 0) {
    log->sent.back().code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
  }
  return 0;
}

// Runs one command the family's call stands for (DELE, MKD, CWD) and tells whether the
// server accepted it.
bool run_commands(ftp_connection& c,
                  std::initializer_list<std::pair<std::string_view, std::string>> commands) {
  prepare(c);
  reply_log log;
  slist quote;
  std::string last;
  for (const auto& [verb, argument] : commands) {
    if (breaks_command_line(argument)) return false;
    // A kept connection stays in its login folder: one that changes folder is let go after.
    if (c.kept && verb == "CWD") curl_easy_setopt(c.easy, CURLOPT_FORBID_REUSE, 1L);
    last = std::string(verb) + " " + argument;
    quote.add("*" + last);
  }
  curl_easy_setopt(c.easy, CURLOPT_URL, ("ftp://" + c.host + "/").c_str());
  curl_easy_setopt(c.easy, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c.easy, CURLOPT_QUOTE, quote.p);
  curl_easy_setopt(c.easy, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c.easy, CURLOPT_DEBUGFUNCTION, log_exchange);
  curl_easy_setopt(c.easy, CURLOPT_DEBUGDATA, &log);
  CURLcode rc = perform(c, false);
  // Each command but the last must have been taken for the last one to be answered at all.
  int code = log.code_of(last);
  return rc == CURLE_OK && code >= 200 && code < 300;
}

bool run_command(ftp_connection& c, std::string_view verb, const std::string& argument) {
  return run_commands(c, {{verb, argument}});
}

void set_transfer_type(ftp_connection& c, slist& prequote, int transfer_type) {
  // libcurl's own ASCII mode rewrites line ends on this side; the family's files already
  // have the line ends the wire wants, so only the server is told.
  if (transfer_type == transfer_text) {
    prequote.add("TYPE A");
    // Some servers refuse SIZE in ASCII mode, and an ASCII size says nothing about the bytes.
    curl_easy_setopt(c.easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
  } else {
    prequote.add("TYPE I");
  }
  curl_easy_setopt(c.easy, CURLOPT_PREQUOTE, prequote.p);
}

struct fd_sink {
  int fd = -1;
  bool failed = false;
};

std::size_t write_to_fd(char* data, std::size_t size, std::size_t n, void* p) {
  auto* sink = static_cast<fd_sink*>(p);
  std::size_t total = size * n, done = 0;
  while (done < total) {
    ssize_t w = ::write(sink->fd, data + done, total - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      sink->failed = true;
      return 0;
    }
    done += static_cast<std::size_t>(w);
  }
  return total;
}

std::size_t read_from_fd(char* data, std::size_t size, std::size_t n, void* p) {
  int fd = *static_cast<int*>(p);
  for (;;) {
    ssize_t r = ::read(fd, data, size * n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) return CURL_READFUNC_ABORT;
  }
}

// A listing past this is no folder's: the transfer is ended before it fills the memory.
constexpr std::size_t max_listing = std::size_t(16) << 20;

std::size_t append_to(char* data, std::size_t size, std::size_t n, void* p) {
  auto* text = static_cast<std::string*>(p);
  if (size * n > max_listing - text->size()) return 0;
  text->append(data, size * n);
  return size * n;
}

}  // namespace

inet_handle internet_open(const runtime& rt, std::string_view agent) {
  if (!net_library_ready()) return 0;
  auto& t = handles();
  inet_handle h = t.next++;
  t.opens[h] = {std::string(agent), net_timeouts_of(rt)};
  return h;
}

inet_handle internet_connect(inet_handle open, std::string_view host, std::string_view user,
                             std::string_view password, bool keep_login) {
  auto& t = handles();
  auto o = t.opens.find(open);
  if (o == t.opens.end()) return 0;
  if (!valid_host_port(host) || breaks_command_line(user) || breaks_command_line(password))
    return 0;
  auto c = std::make_unique<ftp_connection>();
  c->parent = open;
  c->easy = curl_easy_init();
  c->multi = curl_multi_init();
  if (!c->easy || !c->multi) return 0;
  CURLSH* share = keep_login ? shared_connections() : nullptr;
  if (share) {
    curl_easy_setopt(c->easy, CURLOPT_SHARE, share);
    curl_easy_setopt(c->easy, CURLOPT_MAXAGE_CONN, kept_idle_seconds);
    c->kept = true;
  }
  c->host = std::string(host);
  c->user = std::string(user);
  c->password = std::string(password);
  c->timeouts = o->second.timeouts;
  prepare(*c);
  // Logging in is a request for the login folder without its listing; libcurl keeps the
  // connection for the operations that follow on this handle.
  curl_easy_setopt(c->easy, CURLOPT_URL, ("ftp://" + c->host + "/").c_str());
  curl_easy_setopt(c->easy, CURLOPT_NOBODY, 1L);
  if (perform(*c, false) != CURLE_OK) return 0;
  char* entry = nullptr;
  if (curl_easy_getinfo(c->easy, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
    c->entry = entry;
  inet_handle h = t.next++;
  t.connections[h] = std::move(c);
  return h;
}

bool internet_close(inet_handle h) {
  auto& t = handles();
  if (t.connections.erase(h)) return true;
  if (!t.opens.erase(h)) return false;
  for (auto it = t.connections.begin(); it != t.connections.end();)
    it = it->second->parent == h ? t.connections.erase(it) : std::next(it);
  return true;
}

std::size_t open_internet_handles() {
  auto& t = handles();
  return t.opens.size() + t.connections.size();
}

std::size_t ftp_logins() {
  return handles().logins;
}

bool ftp_close_kept_logins() {
  CURLSH*& share = share_slot();
  if (!share) return true;
  // Refused while a handle still uses the kept connections.
  if (curl_share_cleanup(share) != CURLSHE_OK) return false;
  share = nullptr;
  return true;
}

bool ftp_get_file(inet_handle conn, std::string_view remote, const std::filesystem::path& local,
                  int transfer_type) {
  ftp_connection* c = connection(conn);
  // A name ending in "/" is a folder, which libcurl would list into the file.
  if (!c || remote.empty() || remote.back() == '/') return false;
  std::string url = url_for(*c, resolved(*c, remote));
  std::filesystem::path tmp = temp_name_beside(local);
  fd_sink sink;
  sink.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (sink.fd < 0) return false;
  prepare(*c);
  slist prequote;
  set_transfer_type(*c, prequote, transfer_type);
  curl_easy_setopt(c->easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c->easy, CURLOPT_WRITEFUNCTION, write_to_fd);
  curl_easy_setopt(c->easy, CURLOPT_WRITEDATA, &sink);
  CURLcode rc = perform(*c, true);
  bool ok = rc == CURLE_OK && !sink.failed && ::fsync(sink.fd) == 0;
  if (ok) {
    // Keep the permissions of the copy being replaced.
    struct stat st {};
    if (::stat(local.c_str(), &st) == 0) ::fchmod(sink.fd, st.st_mode & 07777);
  }
  if (::close(sink.fd) != 0) ok = false;
  if (ok && !replace_file(tmp, local)) ok = false;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool ftp_put_file(inet_handle conn, const std::filesystem::path& local, std::string_view remote,
                  int transfer_type) {
  ftp_connection* c = connection(conn);
  if (!c || remote.empty()) return false;
  int fd = ::open(local.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string url = url_for(*c, resolved(*c, remote));
  prepare(*c);
  slist prequote;
  set_transfer_type(*c, prequote, transfer_type);
  curl_easy_setopt(c->easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c->easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
  curl_easy_setopt(c->easy, CURLOPT_READFUNCTION, read_from_fd);
  curl_easy_setopt(c->easy, CURLOPT_READDATA, &fd);
  CURLcode rc = perform(*c, true);
  ::close(fd);
  return rc == CURLE_OK;
}

bool ftp_delete_file(inet_handle conn, std::string_view remote) {
  ftp_connection* c = connection(conn);
  return c && !remote.empty() && run_command(*c, "DELE", resolved(*c, remote));
}

bool ftp_rename_file(inet_handle conn, std::string_view from, std::string_view to) {
  ftp_connection* c = connection(conn);
  return c && !from.empty() && !to.empty() &&
         run_commands(*c, {{"RNFR", resolved(*c, from)}, {"RNTO", resolved(*c, to)}});
}

bool ftp_connection_lost(inet_handle conn) {
  ftp_connection* c = connection(conn);
  return c && c->lost;
}

bool ftp_create_directory(inet_handle conn, std::string_view folder) {
  ftp_connection* c = connection(conn);
  return c && !folder.empty() && run_command(*c, "MKD", resolved(*c, folder));
}

bool ftp_set_current_directory(inet_handle conn, std::string_view folder) {
  ftp_connection* c = connection(conn);
  if (!c || folder.empty()) return false;
  std::string target = resolved(*c, folder);
  if (target.front() != '/' && !c->entry.empty()) target = join_folder(c->entry, target);
  c->server_moved = true;
  if (!run_command(*c, "CWD", target)) return false;
  c->cwd = target;
  c->cwd_set = true;
  return true;
}

std::optional<std::string> ftp_get_current_directory(inet_handle conn) {
  ftp_connection* c = connection(conn);
  if (!c) return std::nullopt;
  if (c->cwd_set) return c->cwd;
  if (c->entry.empty()) return std::nullopt;
  return c->entry;
}

bool ftp_find_files(inet_handle conn, std::string_view search,
                    const std::function<void(const ftp_entry&)>& each) {
  ftp_connection* c = connection(conn);
  if (!c) return false;
  auto slash = search.rfind('/');
  std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : search.substr(0, slash + 1);
  std::string_view pattern = slash == std::string_view::npos ? search : search.substr(slash + 1);
  std::string url = url_for(*c, resolved(*c, folder));
  if (url.back() != '/') url += '/';
  // The folder is entered first and listed plainly: a LIST with a folder name is not
  // understood alike by all servers. libcurl's own wildcard listing is not used: its match
  // is case-sensitive, reads "*.*" as "has a dot", and this libcurl loses the entries of a
  // listing on a connection it reuses.
  std::string text;
  prepare(*c);
  curl_easy_setopt(c->easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(c->easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c->easy, CURLOPT_WRITEFUNCTION, append_to);
  curl_easy_setopt(c->easy, CURLOPT_WRITEDATA, &text);
  if (c->kept) curl_easy_setopt(c->easy, CURLOPT_FORBID_REUSE, 1L);
  c->server_moved = true;
  CURLcode rc = perform(*c, true);
  if (rc != CURLE_OK && rc != CURLE_REMOTE_FILE_NOT_FOUND) return false;
  // The listing reader drops the CR of a CR LF with whatever else closes a line.
  for_each_line(text, line_rule::lf_only, [&](std::string_view line) {
    auto e = parse_list_line(line);
    if (e && wildcard_match(pattern, e->name)) each(*e);
  });
  return true;
}

}  // namespace hlv
