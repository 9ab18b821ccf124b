#include "family/net/internet.h"

#include <unistd.h>

#include <algorithm>

#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/net/net_options.h"

namespace hlv {

namespace {

// The agent name of every routine but the connection test and TftpDir; no FTP server sees it.
constexpr std::string_view agent_ftp = "HLV_FTP";

inet_handle handle_var(const runtime& rt, std::string_view name) {
  double v = rt.vars().number(name);
  return v > 0 ? static_cast<inet_handle>(v) : 0;
}

void set_handle_var(runtime& rt, std::string_view name, inet_handle h) {
  rt.vars().set(name, static_cast<double>(h));
}

// The first step of every routine; the handle goes into hopen.
bool open_into_globals(runtime& rt) {
  inet_handle h = internet_open(rt, agent_ftp);
  set_handle_var(rt, "hopen", h);
  return h != 0;
}

// The second step; a failed connect closes the internet handle at once.
bool connect_into_globals(runtime& rt, std::string_view host, std::string_view user,
                          std::string_view password) {
  // Each routine does one operation by whole names: the next routine's login is this one's.
  inet_handle h = internet_connect(handle_var(rt, "hopen"), host, user, password, true);
  set_handle_var(rt, "hftpsession", h);
  if (h == 0) {
    internet_close(handle_var(rt, "hopen"));
    set_handle_var(rt, "hopen", 0);
  }
  return h != 0;
}

}  // namespace

void close_ftp_handles(runtime& rt) {
  if (inet_handle s = handle_var(rt, "hftpsession")) internet_close(s);
  set_handle_var(rt, "hftpsession", 0);
  if (inet_handle o = handle_var(rt, "hopen")) internet_close(o);
  set_handle_var(rt, "hopen", 0);
}

ftp_result ftp_fetch(runtime& rt, std::string_view host, std::string_view user,
                     std::string_view password, std::string_view remote_file,
                     std::string_view local_file, int transfer_type, bool quiet) {
  host = trim(host);
  user = trim(user);
  password = trim(password);
  remote_file = trim(remote_file);
  local_file = trim(local_file);
  if (!open_into_globals(rt)) {
    if (!quiet) tell_failure(rt.ui(), "Brak dostępu do biblioteki WinInet.Dll...");
    return ftp_result::no_library;
  }
  if (!connect_into_globals(rt, host, user, password)) {
    // A stop is the step's to tell.
    if (transfer_limits_reached()) return ftp_result::stopped;
    if (!quiet) tell_failure(rt.ui(), "Brak połączenia z serwerem: " + std::string(host));
    return ftp_result::unreachable;
  }
  if (!quiet)
    rt.ui().show_notice({"Transfer pliku: " + std::string(remote_file) +
                         " do: " + std::string(local_file) + "..."});
  inet_handle session = handle_var(rt, "hftpsession");
  ftp_result r = ftp_result::done;
  if (!ftp_get_file(session, remote_file, rt.resolve(local_file), transfer_type)) {
    // A refused download (450, 451, 550 alike) does not say that there is no such file: the
    // listing of its folder does. A caller that took any failure for no file would replace
    // the server's file with its own.
    ftp_presence p = ftp_connection_lost(session) ? ftp_presence::unknown
                                                  : ftp_presence_of(session, remote_file);
    r = ftp_connection_stopped(session) ? ftp_result::stopped
        : ftp_connection_lost(session)  ? ftp_result::lost
        : p == ftp_presence::absent     ? ftp_result::missing
                                        : ftp_result::failed;
  }
  close_ftp_handles(rt);
  if (!quiet && r != ftp_result::stopped) {
    if (r == ftp_result::done)
      rt.ui().show_notice({"Gotowe...", 1000});
    else
      rt.ui().show_notice({"Nie można pobrać wskazanego pliku...", 2000});
  }
  return r;
}

bool FtpGet(runtime& rt, std::string_view host, std::string_view user, std::string_view password,
            std::string_view remote_file, std::string_view local_file, int transfer_type) {
  return ftp_fetch(rt, host, user, password, remote_file, local_file, transfer_type) ==
         ftp_result::done;
}

bool connect2ftp(runtime& rt, std::string_view host, std::string_view user,
                 std::string_view password) {
  if (!open_into_globals(rt)) {
    tell_failure(rt.ui(), "Brak dostępu do biblioteki WinInet.Dll");
    return false;
  }
  if (!connect_into_globals(rt, host, user, password)) {
    if (!transfer_limits_reached())
      tell_failure(rt.ui(), "Brak dostępu do serwera: " + std::string(host));
    return false;
  }
  return true;
}

namespace {

// What the failed operation on the open session says of the server.
ftp_result failure_of(inet_handle session) {
  return ftp_connection_stopped(session) ? ftp_result::stopped
         : ftp_connection_lost(session)  ? ftp_result::lost
                                         : ftp_result::failed;
}

// The open session's send of `local` as `remote`, through the temporary name `tmp`.
ftp_result send_whole(inet_handle session, const std::filesystem::path& local,
                      std::string_view remote, const std::string& tmp, int transfer_type,
                      const std::function<bool()>& may_rename) {
  if (!ftp_put_file(session, local, tmp, transfer_type)) {
    if (ftp_connection_lost(session)) return failure_of(session);
    ftp_delete_file(session, tmp);
    return ftp_result::failed;
  }
  if (may_rename && !may_rename()) {
    ftp_delete_file(session, tmp);
    return ftp_result::failed;
  }
  if (ftp_rename_file(session, tmp, remote)) return ftp_result::done;
  if (ftp_connection_lost(session)) return failure_of(session);
  // Not every server renames over an existing file; the old one then goes first, which leaves
  // a moment without the file but never a part of it. It goes only while the temporary is
  // there to take its place: one that another send took away (a holder of a lock that was
  // taken from this one) leaves the file as that send left it.
  ftp_presence staged = ftp_presence_of(session, tmp);
  if (ftp_connection_lost(session)) return failure_of(session);
  if (staged != ftp_presence::present) return ftp_result::failed;
  ftp_delete_file(session, remote);
  if (ftp_connection_lost(session)) return failure_of(session);
  if (ftp_rename_file(session, tmp, remote)) return ftp_result::done;
  if (ftp_connection_lost(session)) return failure_of(session);
  // The temporary goes only when the file is still there: otherwise it is the only copy.
  if (ftp_presence_of(session, remote) == ftp_presence::present) ftp_delete_file(session, tmp);
  return failure_of(session);
}

// The folder part of a remote name, with its last "/"; empty for a bare name.
std::string_view remote_folder(std::string_view remote) {
  auto slash = remote.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : remote.substr(0, slash + 1);
}

}  // namespace

std::string ftp_temporary_name(std::string_view remote_file) {
  std::string_view folder = remote_folder(remote_file);
  std::string_view name = remote_file.substr(folder.size());
  return std::string(folder) + "hlvtmp_" + std::to_string(::getpid()) + "_" + std::string(name) +
         ".tmp";
}

ftp_result ftp_send(runtime& rt, std::string_view host, std::string_view user,
                    std::string_view password, std::string_view local_file,
                    std::string_view remote_file, int transfer_type, bool quiet,
                    std::string_view temporary, const std::function<bool()>& may_rename) {
  local_file = trim(local_file);
  remote_file = trim(remote_file);
  if (quiet) {
    if (!open_into_globals(rt)) return ftp_result::no_library;
    if (!connect_into_globals(rt, trim(host), trim(user), trim(password)))
      return transfer_limits_reached() ? ftp_result::stopped : ftp_result::unreachable;
  } else if (!connect2ftp(rt, trim(host), trim(user), trim(password))) {
    return !net_library_ready()        ? ftp_result::no_library
           : transfer_limits_reached() ? ftp_result::stopped
                                       : ftp_result::unreachable;
  }
  if (!quiet) rt.ui().show_notice({"transfer danych, czekaj...."});
  std::string tmp = temporary.empty()
                        ? ftp_temporary_name(remote_file)
                        : std::string(remote_folder(remote_file)) + std::string(temporary);
  ftp_result r = send_whole(handle_var(rt, "hftpsession"), rt.resolve(local_file), remote_file, tmp,
                            transfer_type, may_rename);
  if (r == ftp_result::done && !quiet)
    rt.ui().show_notice({std::string(local_file) + " transfer zakończony.", 2000, true});
  close_ftp_handles(rt);
  return r;
}

bool FtpPut(runtime& rt, std::string_view host, std::string_view user, std::string_view password,
            std::string_view local_file, std::string_view remote_file, int transfer_type) {
  return ftp_send(rt, host, user, password, local_file, remote_file, transfer_type) ==
         ftp_result::done;
}

ftp_result ftp_remove(runtime& rt, std::string_view host, std::string_view user,
                      std::string_view password, std::string_view remote_file, bool quiet) {
  if (!open_into_globals(rt)) {
    if (!quiet) tell_failure(rt.ui(), "Brak dostępu do biblioteki WinInet.Dll");
    return ftp_result::no_library;
  }
  if (!connect_into_globals(rt, host, user, password))
    return transfer_limits_reached() ? ftp_result::stopped : ftp_result::unreachable;
  inet_handle session = handle_var(rt, "hftpsession");
  ftp_result r = ftp_delete_file(session, remote_file) ? ftp_result::done : failure_of(session);
  close_ftp_handles(rt);
  return r;
}

bool FptDelete(runtime& rt, std::string_view host, std::string_view user, std::string_view password,
               std::string_view remote_file) {
  return ftp_remove(rt, host, user, password, remote_file) == ftp_result::done;
}

bool FtpCreateDir(runtime& rt, std::string_view host, std::string_view user,
                  std::string_view password, std::string_view remote_folder) {
  if (!open_into_globals(rt)) {
    tell_failure(rt.ui(), "Brak dostępu do biblioteki WinInet.DLL...");
    return false;
  }
  if (!connect_into_globals(rt, host, user, password)) {
    if (!transfer_limits_reached()) tell_failure(rt.ui(), "Brak dostępu do serwera FTP...");
    return true;
  }
  // An existing folder is no failure, so the server's answer is not looked at.
  ftp_create_directory(handle_var(rt, "hftpsession"), remote_folder);
  close_ftp_handles(rt);
  return true;
}

void downloads(runtime& rt, std::string_view name, std::string_view destination) {
  // The name comes from a server's listing: one that would climb out of the destination is
  // not fetched.
  if (!plain_file_name(name)) {
    rt.vars().set("llsuccess", false);
    return;
  }
  inet_handle session = handle_var(rt, "osession");
  std::string local = std::string(destination) + std::string(name);
  rt.vars().set("llsuccess", ftp_get_file(session, name, rt.resolve(local), transfer_text));
}

std::uint32_t buf2dword(std::string_view four) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4 && i < four.size(); ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(four[i])) << (8 * i);
  return v;
}

// ---- TftpDir ----

namespace {
constexpr std::uint32_t attr_folder = 16;  // FILE_ATTRIBUTE_DIRECTORY
constexpr std::uint32_t attr_file = 128;   // FILE_ATTRIBUTE_NORMAL
constexpr std::size_t fpath_width = 250;
// Bounds of a walk, against a server whose tree has no end: folders deeper below the start
// than ftp_walk_depth, or past ftp_walk_folders entered, are not entered, and the listing
// holds no more than max_rows rows.
constexpr int default_walk_depth = 32;
constexpr int default_walk_folders = 10000;
constexpr std::size_t max_rows = 200000;

int walk_bound(const runtime& rt, std::string_view name, int fallback) {
  double v = rt.vars().number(name);
  return v >= 1 && v < 1e9 ? static_cast<int>(v) : fallback;
}

// How far below the walk's start a row's folder lies: its entries are one deeper than the
// folder they are listed in.
int depth_below(std::string_view start, std::string_view fdir) {
  auto slashes = [](std::string_view s) { return std::count(s.begin(), s.end(), '/'); };
  return static_cast<int>(slashes(fdir) - slashes(start)) + 1;
}

std::string join_remote(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/' && !name.empty()) out += '/';
  out += name;
  return out;
}
}  // namespace

std::unique_ptr<TftpDir> TftpDir::create(runtime& rt, std::string_view host, std::string_view user,
                                         std::string_view password, std::string_view folder,
                                         std::string_view pattern) {
  std::unique_ptr<TftpDir> d(new TftpDir(rt));
  d->my_fol = std::string(folder);
  d->plk_typ = std::string(pattern);
  d->hinternet = internet_open(rt, agent_rkm);
  if (d->hinternet) d->hconnect = internet_connect(d->hinternet, host, user, password);
  if (!d->hconnect) return nullptr;  // the destructor closes what was opened
  set_handle_var(rt, "osession", d->hconnect);
  return d;
}

TftpDir::~TftpDir() {
  if (hconnect) {
    internet_close(hconnect);
    if (handle_var(*rt_, "osession") == hconnect) set_handle_var(*rt_, "osession", 0);
  }
  if (hinternet) internet_close(hinternet);
}

std::string TftpDir::current_folder() const {
  auto cwd = ftp_get_current_directory(hconnect);
  return cwd ? *cwd : "#error#";
}

void TftpDir::EnumFiles() {
  auto cwd = ftp_get_current_directory(hconnect);
  std::string folder = cwd ? *cwd : std::string();
  // my_fol names the starting folder; once the walk moves it goes by whole folder names.
  if (!moved_) {
    std::string_view start = trim(my_fol);
    folder =
        !start.empty() && start.front() == '/' ? std::string(start) : join_remote(folder, start);
  }
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!moved_) start_ = folder;
  std::string search = folder + std::string(trim(plk_typ));
  std::uint32_t files = 0, folders = 0;
  double bytes = 0;
  ftp_find_files(hconnect, search, [&](const ftp_entry& e) {
    // A name with a folder part would take the walk, or a download, somewhere else.
    bool dots = e.folder && (e.name == "." || e.name == "..");
    if ((!dots && !plain_file_name(e.name)) || csResult.size() >= max_rows) return;
    row r;
    r.fpath = e.name.substr(0, fpath_width);
    r.fdir = folder;
    if (e.folder) {
      ++folders;
      r.fileattr = attr_folder;
      r.isfile = false;
      r.processed = r.fpath == "." || r.fpath == "..";
    } else {
      ++files;
      bytes += e.size;
      r.fileattr = attr_file;
      r.filesize = e.size;
      r.isfile = true;
      r.processed = true;
    }
    csResult.push_back(std::move(r));
  });
  if (entered_ < csResult.size()) {
    row& listed = csResult[entered_];
    listed.filecount = files;
    listed.dircount = folders;
    listed.filesize = bytes;
  }
}

int TftpDir::NextNode() {
  const int max_depth = walk_bound(*rt_, "ftp_walk_depth", default_walk_depth);
  const int max_folders = walk_bound(*rt_, "ftp_walk_folders", default_walk_folders);
  for (std::size_t i = 0; i < csResult.size(); ++i) {
    row& r = csResult[i];
    if (r.processed) continue;
    // The folder's own row is done once it is entered, so the walk cannot come back to it.
    r.processed = true;
    if (depth_below(start_, r.fdir) > max_depth) continue;
    if (entered_count_ >= max_folders) return -1;
    ++entered_count_;
    if (!ftp_set_current_directory(hconnect, join_remote(r.fdir, trim(r.fpath)))) {
      r.accesserr = true;
      return 0;
    }
    moved_ = true;
    entered_ = i;
    return 1;
  }
  return -1;
}

void TftpDir::ScanFiles() {
  EnumFiles();
  for (;;) {
    int r = NextNode();
    if (r < 0) break;
    if (r == 1) EnumFiles();
  }
}

}  // namespace hlv
