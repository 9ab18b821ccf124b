#include "family/net/ftp_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "family/files/files.h"
#include "family/net/ftp_listing.h"
#include "family/net/net_options.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

struct ftp_run_state;

struct internet_object {
  std::string agent;
  net_timeouts timeouts;
  std::shared_ptr<ftp_run_state> run;
};

// A logged-in control connection kept for the next handle of the same login: the easy handle
// and the multi handle whose connection cache holds it, used by one handle at a time.
struct kept_login {
  std::string host, user, password;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::chrono::steady_clock::time_point since;

  void close() {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    easy = nullptr;
    multi = nullptr;
  }
};

// Logged-in control connections of handles made with keep_login outlive their handles for
// a while: the family's routines connect, do one operation and close, and a card's few
// operations in a row then cost one login instead of one each. A kept connection goes only
// to a handle for the same host, user and password; libcurl looks whether the server has
// closed it before it uses it again, and one kept idle past kept_idle_seconds is closed. A
// change of folder on such a handle lets its connection go after it, and so does a listing
// unless libcurl can take the connection back to its login folder (list_folder), so a kept
// connection always serves the next handle in its login folder.
//
// The kept connections are the run's: a run and the runs made beside it (an outbox round on a
// thread of its own) keep theirs here, and they end with the last of those runs. Each is
// handed to one handle at a time under the lock, and libcurl never sees two threads at one
// connection cache: this libcurl does not support a connection cache shared by threads
// working at the same time, lock callbacks or not.
constexpr long kept_idle_seconds = 60;
// More than the screen and a round beside it keep at once is a leftover.
constexpr std::size_t max_kept_logins = 4;

struct ftp_run_state {
  std::mutex m;
  std::vector<kept_login> idle;  // oldest first
  std::size_t kept_open = 0;     // handles made with keep_login that are open
  bool ended = false;            // the run has ended: nothing is kept any more

  ~ftp_run_state() {
    for (auto& k : idle) k.close();
  }
  // The newest idle connection for this login, or one with nothing in it; connections idle
  // too long are closed on the way.
  kept_login take(std::string_view host, std::string_view user, std::string_view password) {
    std::vector<kept_login> stale;
    kept_login out;
    {
      std::lock_guard lock(m);
      auto now = std::chrono::steady_clock::now();
      for (auto it = idle.begin(); it != idle.end();) {
        if (now - it->since >= std::chrono::seconds(kept_idle_seconds)) {
          stale.push_back(*it);
          it = idle.erase(it);
        } else {
          ++it;
        }
      }
      for (auto it = idle.rbegin(); it != idle.rend(); ++it) {
        if (it->host == host && it->user == user && it->password == password) {
          out = *it;
          idle.erase(std::next(it).base());
          break;
        }
      }
      ++kept_open;
    }
    for (auto& k : stale) k.close();
    return out;
  }
  // A kept handle has closed: its connection waits for the next one unless `k` is empty
  // (the connection cannot be trusted) or the run has ended.
  void give_back(kept_login k) {
    std::vector<kept_login> gone;
    {
      std::lock_guard lock(m);
      if (kept_open > 0) --kept_open;
      if (k.easy && !ended) {
        k.since = std::chrono::steady_clock::now();
        idle.push_back(k);
        k = {};
        while (idle.size() > max_kept_logins) {
          gone.push_back(idle.front());
          idle.erase(idle.begin());
        }
      }
    }
    k.close();
    for (auto& g : gone) g.close();
  }
  // Takes the idle connections out, for the caller to close; the caller holds m.
  std::vector<kept_login> release_idle() {
    std::vector<kept_login> out;
    out.swap(idle);
    return out;
  }
};

struct ftp_connection {
  inet_handle parent = 0;
  std::shared_ptr<ftp_run_state> run;
  CURL* easy = nullptr;
  // The operations run through a multi handle of the connection's own (see perform), whose
  // connection cache holds the control connection.
  CURLM* multi = nullptr;
  std::string host, user, password;
  net_timeouts timeouts;
  std::string entry;  // the login folder as the server names it; empty when unknown
  std::string cwd;    // absolute, once ftp_set_current_directory has set it
  bool cwd_set = false;
  // A listing or a change of folder moved the server's own current folder away from the
  // login folder, so relative names are sent made absolute from then on.
  bool server_moved = false;
  bool lost = false;     // the last operation timed out or lost the connection
  bool stopped = false;  // the transfer limits in force ended the last operation
  bool kept = false;     // the connection may come from, and go to, the kept ones

  ~ftp_connection() {
    if (kept && run) {
      kept_login k{host, user, password, nullptr, nullptr, {}};
      if (!lost) {
        k.easy = std::exchange(easy, nullptr);
        k.multi = std::exchange(multi, nullptr);
      }
      run->give_back(k);
    }
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

// The process's handles, looked up and changed from every thread that transfers. A
// connection is used by one thread at a time; the table hands out shared pointers, so that a
// handle closed meanwhile by another thread ends only once its operation is over.
struct handle_table {
  std::mutex m;
  inet_handle next = 1;
  std::map<inet_handle, std::shared_ptr<internet_object>> opens;
  std::map<inet_handle, std::shared_ptr<ftp_connection>> connections;
  // The runs that have FTP state, for ftp_close_kept_logins.
  std::vector<std::weak_ptr<ftp_run_state>> runs;
};

handle_table& handles() {
  static handle_table t;
  return t;
}

std::atomic<std::size_t> login_count{0};  // see ftp_logins

std::shared_ptr<ftp_connection> connection(inet_handle h) {
  auto& t = handles();
  std::lock_guard lock(t.m);
  auto it = t.connections.find(h);
  return it == t.connections.end() ? nullptr : it->second;
}

// What a run holds of the FTP routines (runtime::part): its kept logins, and the handles
// opened by it and the runs beside it, which close when the last of those runs ends.
struct ftp_run_part {
  std::shared_ptr<ftp_run_state> state = std::make_shared<ftp_run_state>();

  ftp_run_part() {
    auto& t = handles();
    std::lock_guard lock(t.m);
    std::erase_if(t.runs, [](const auto& w) { return w.expired(); });
    t.runs.push_back(state);
  }
  ~ftp_run_part() {
    // Destroyed outside the table's lock: closing a connection may talk to its server.
    std::vector<std::shared_ptr<ftp_connection>> conns;
    std::vector<std::shared_ptr<internet_object>> opens;
    {
      auto& t = handles();
      std::lock_guard lock(t.m);
      for (auto it = t.connections.begin(); it != t.connections.end();) {
        if (it->second->run == state) {
          conns.push_back(std::move(it->second));
          it = t.connections.erase(it);
        } else {
          ++it;
        }
      }
      for (auto it = t.opens.begin(); it != t.opens.end();) {
        if (it->second->run == state) {
          opens.push_back(std::move(it->second));
          it = t.opens.erase(it);
        } else {
          ++it;
        }
      }
    }
    {
      std::lock_guard lock(state->m);
      state->ended = true;
    }
    conns.clear();
    std::vector<kept_login> idle;
    {
      std::lock_guard lock(state->m);
      idle = state->release_idle();
    }
    for (auto& k : idle) k.close();
  }
  ftp_run_part(const ftp_run_part&) = delete;
  ftp_run_part& operator=(const ftp_run_part&) = delete;
};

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
// data connection goes ahead as soon as it is up; time-outs stay libcurl's, but the transfer
// limits of the thread (net_options.h) end the operation at once, as a lost connection. It
// notes whether a failure was the connection's.
CURLcode perform(ftp_connection& c, bool with_data) {
  c.stopped = false;
  if (transfer_limits_reached()) {
    c.stopped = c.lost = true;
    return CURLE_ABORTED_BY_CALLBACK;
  }
  if (curl_multi_add_handle(c.multi, c.easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  bool stopped = false;
  for (;;) {
    int running = 0;
    CURLMcode mc = curl_multi_perform(c.multi, &running);
    if (mc == CURLM_OK && running) {
      if (transfer_limits_reached()) {
        stopped = true;
        break;
      }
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
  // A connect time-out cut to the step's deadline (apply_net_options) is the limit's too.
  if (stopped || (connection_failure(result) && transfer_limits_reached())) {
    stopped = true;
    result = CURLE_ABORTED_BY_CALLBACK;
  }
  // New connections of the operation: a new control connection (a login) and, for a
  // transfer, its data connection.
  long connects = 0;
  if (!stopped && result != CURLE_LOGIN_DENIED &&
      curl_easy_getinfo(c.easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects > 0)
    login_count += static_cast<std::size_t>(std::max(0L, connects - (with_data ? 1 : 0)));
  // Taken off in the middle of its transfer, the handle's connections are closed without a
  // word to the server.
  curl_multi_remove_handle(c.multi, c.easy);
  c.stopped = stopped;
  c.lost = stopped || connection_failure(result);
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

// Lists `folder` (a name as the caller gives it, ending in "/" or empty for the current
// folder) and calls `each` for every entry matching `pattern`. A kept connection is let go
// after it, unless `keep_login` and the login folder is known: libcurl enters the login folder
// again before it uses a connection it reuses for a relative name, and the next handle's
// login request is one, so the connection still serves the next handle in its login folder.
bool list_folder(ftp_connection& c, std::string_view folder, std::string_view pattern,
                 const std::function<void(const ftp_entry&)>& each, bool keep_login) {
  std::string url = url_for(c, resolved(c, folder));
  if (url.back() != '/') url += '/';
  // The folder is entered first and listed plainly: a LIST with a folder name is not
  // understood alike by all servers. libcurl's own wildcard listing is not used: its match
  // is case-sensitive, reads "*.*" as "has a dot", and this libcurl loses the entries of a
  // listing on a connection it reuses.
  std::string text;
  prepare(c);
  curl_easy_setopt(c.easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(c.easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c.easy, CURLOPT_WRITEFUNCTION, append_to);
  curl_easy_setopt(c.easy, CURLOPT_WRITEDATA, &text);
  if (c.kept && !(keep_login && !c.entry.empty()))
    curl_easy_setopt(c.easy, CURLOPT_FORBID_REUSE, 1L);
  c.server_moved = true;
  CURLcode rc = perform(c, true);
  if (rc != CURLE_OK && rc != CURLE_REMOTE_FILE_NOT_FOUND) return false;
  // The listing reader drops the CR of a CR LF with whatever else closes a line.
  for_each_line(text, line_rule::lf_only, [&](std::string_view line) {
    auto e = parse_list_line(line);
    if (e && wildcard_match(pattern, e->name)) each(*e);
  });
  return true;
}

}  // namespace

inet_handle internet_open(runtime& rt, std::string_view agent) {
  if (!net_library_ready()) return 0;
  auto o = std::make_shared<internet_object>();
  o->agent = std::string(agent);
  o->timeouts = net_timeouts_of(rt);
  o->run = rt.part<ftp_run_part>().state;
  auto& t = handles();
  std::lock_guard lock(t.m);
  inet_handle h = t.next++;
  t.opens[h] = std::move(o);
  return h;
}

inet_handle internet_connect(inet_handle open, std::string_view host, std::string_view user,
                             std::string_view password, bool keep_login) {
  std::shared_ptr<internet_object> o;
  {
    auto& t = handles();
    std::lock_guard lock(t.m);
    auto it = t.opens.find(open);
    if (it == t.opens.end()) return 0;
    o = it->second;
  }
  if (!valid_host_port(host) || breaks_command_line(user) || breaks_command_line(password))
    return 0;
  auto c = std::make_shared<ftp_connection>();
  c->parent = open;
  c->run = o->run;
  c->host = std::string(host);
  c->user = std::string(user);
  c->password = std::string(password);
  c->timeouts = o->timeouts;
  if (keep_login && c->run) {
    kept_login k = c->run->take(host, user, password);
    c->kept = true;
    c->easy = k.easy;
    c->multi = k.multi;
  }
  if (!c->easy) c->easy = curl_easy_init();
  if (!c->multi) c->multi = curl_multi_init();
  if (!c->easy || !c->multi) return 0;
  if (c->kept) curl_easy_setopt(c->easy, CURLOPT_MAXAGE_CONN, kept_idle_seconds);
  prepare(*c);
  // Logging in is a request for the login folder without its listing; libcurl keeps the
  // connection for the operations that follow on this handle. A kept connection is taken
  // over instead, once libcurl has seen that the server still holds it.
  curl_easy_setopt(c->easy, CURLOPT_URL, ("ftp://" + c->host + "/").c_str());
  curl_easy_setopt(c->easy, CURLOPT_NOBODY, 1L);
  if (perform(*c, false) != CURLE_OK) return 0;
  char* entry = nullptr;
  if (curl_easy_getinfo(c->easy, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
    c->entry = entry;
  auto& t = handles();
  std::lock_guard lock(t.m);
  // The internet handle may have been closed meanwhile, taking its connections with it.
  if (!t.opens.count(open)) return 0;
  inet_handle h = t.next++;
  t.connections[h] = std::move(c);
  return h;
}

bool internet_close(inet_handle h) {
  // Destroyed outside the table's lock: closing a connection may talk to its server.
  std::vector<std::shared_ptr<ftp_connection>> conns;
  std::shared_ptr<internet_object> open;
  {
    auto& t = handles();
    std::lock_guard lock(t.m);
    if (auto c = t.connections.find(h); c != t.connections.end()) {
      conns.push_back(std::move(c->second));
      t.connections.erase(c);
    } else if (auto o = t.opens.find(h); o != t.opens.end()) {
      open = std::move(o->second);
      t.opens.erase(o);
      for (auto it = t.connections.begin(); it != t.connections.end();) {
        if (it->second->parent == h) {
          conns.push_back(std::move(it->second));
          it = t.connections.erase(it);
        } else {
          ++it;
        }
      }
    } else {
      return false;
    }
  }
  return true;
}

std::size_t open_internet_handles() {
  auto& t = handles();
  std::lock_guard lock(t.m);
  return t.opens.size() + t.connections.size();
}

std::size_t ftp_logins() {
  return login_count;
}

bool ftp_close_kept_logins() {
  std::vector<std::shared_ptr<ftp_run_state>> runs;
  {
    auto& t = handles();
    std::lock_guard lock(t.m);
    for (const auto& w : t.runs)
      if (auto r = w.lock()) runs.push_back(std::move(r));
  }
  // Every run's lock at once, so that no run's connections go while another's handle keeps
  // one open.
  std::vector<std::unique_lock<std::mutex>> locks;
  for (const auto& r : runs) {
    locks.emplace_back(r->m);
    if (r->kept_open > 0) return false;
  }
  std::vector<kept_login> idle;
  for (const auto& r : runs) {
    auto mine = r->release_idle();
    idle.insert(idle.end(), mine.begin(), mine.end());
  }
  locks.clear();
  for (auto& k : idle) k.close();
  return true;
}

bool ftp_get_file(inet_handle conn, std::string_view remote, const std::filesystem::path& local,
                  int transfer_type) {
  auto c = connection(conn);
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
  auto c = connection(conn);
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
  auto c = connection(conn);
  return c && !remote.empty() && run_command(*c, "DELE", resolved(*c, remote));
}

bool ftp_rename_file(inet_handle conn, std::string_view from, std::string_view to) {
  auto c = connection(conn);
  return c && !from.empty() && !to.empty() &&
         run_commands(*c, {{"RNFR", resolved(*c, from)}, {"RNTO", resolved(*c, to)}});
}

bool ftp_connection_lost(inet_handle conn) {
  auto c = connection(conn);
  return c && c->lost;
}

bool ftp_connection_stopped(inet_handle conn) {
  auto c = connection(conn);
  return c && c->stopped;
}

bool ftp_create_directory(inet_handle conn, std::string_view folder) {
  auto c = connection(conn);
  return c && !folder.empty() && run_command(*c, "MKD", resolved(*c, folder));
}

bool ftp_remove_directory(inet_handle conn, std::string_view folder) {
  auto c = connection(conn);
  return c && !folder.empty() && run_command(*c, "RMD", resolved(*c, folder));
}

ftp_presence ftp_presence_of(inet_handle conn, std::string_view remote) {
  auto c = connection(conn);
  // A name ending in "/" names no entry of its folder.
  if (!c || remote.empty() || remote.back() == '/') return ftp_presence::unknown;
  auto slash = remote.rfind('/');
  std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : remote.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? remote : remote.substr(slash + 1);
  // The name is compared byte for byte: a pattern would ignore letter case and take "*" and
  // "?" as wildcards.
  bool found = false;
  if (!list_folder(
          *c, folder, "*", [&](const ftp_entry& e) { found |= e.name == name; }, true))
    return ftp_presence::unknown;
  return found ? ftp_presence::present : ftp_presence::absent;
}

bool ftp_set_current_directory(inet_handle conn, std::string_view folder) {
  auto c = connection(conn);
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
  auto c = connection(conn);
  if (!c) return std::nullopt;
  if (c->cwd_set) return c->cwd;
  if (c->entry.empty()) return std::nullopt;
  return c->entry;
}

bool ftp_find_files(inet_handle conn, std::string_view search,
                    const std::function<void(const ftp_entry&)>& each) {
  auto c = connection(conn);
  if (!c) return false;
  auto slash = search.rfind('/');
  std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : search.substr(0, slash + 1);
  std::string_view pattern = slash == std::string_view::npos ? search : search.substr(slash + 1);
  return list_folder(*c, folder, pattern, each, false);
}

}  // namespace hlv
