// The internet handles under the family's FTP routines: the calls the routines make (open,
// connect, get, put, delete, create a folder, change and read the current folder, list), on
// libcurl. Transfers end early when the transfer limits in force say so (net_options.h). A
// handle is a number as the family keeps it in its variables, 0 for none; handles
// are unique for the process and never reused, so a stale number is simply no handle.
//
// Remote names are passed whole. A name that begins with "/" is absolute; any other name is
// relative to the folder the login starts in, or to the folder set with
// ftp_set_current_directory. Text transfers ask the server for an ASCII transfer (TYPE A) and
// pass the bytes through unchanged; binary ones ask for TYPE I.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

using inet_handle = std::uint64_t;

inline constexpr int transfer_text = 1;    // FTP_TRANSFER_TYPE_ASCII
inline constexpr int transfer_binary = 2;  // FTP_TRANSFER_TYPE_BINARY

// An internet handle carrying the agent name and the run's time-outs; 0 when libcurl
// cannot be used. The handle belongs to the run: its connections keep their logins with the
// run's (shared with the runs made beside it), and what of it is still open closes when the
// last of those runs ends. Handles may be used from several threads, each connection by one
// thread at a time.
inet_handle internet_open(runtime& rt, std::string_view agent);

// Connects to `host` ("name" or "name:port"; the FTP port when none is given) and logs in,
// in passive mode; 0 when the host is no plain host name, the server cannot be reached or
// the login is refused. With `keep_login` the logged-in connection is kept for a while once
// the handle closes, and such a handle takes over one kept for the same host, user and
// password instead of logging in again: for handles that only fetch, send, delete and
// create folders by whole names, never list nor change folders.
inet_handle internet_connect(inet_handle open, std::string_view host, std::string_view user,
                             std::string_view password, bool keep_login = false);

// Closes a handle; closing an internet handle closes the connections made with it too.
// False when `h` is no open handle.
bool internet_close(inet_handle h);

// True when the last operation on `conn` failed because the server stopped answering or the
// connection broke, rather than because the server refused it: later operations would only
// wait again. False for no handle.
bool ftp_connection_lost(inet_handle conn);
// True when the transfer limits in force (net_options.h) ended the last operation on `conn`;
// the connection then counts as lost too.
bool ftp_connection_stopped(inet_handle conn);

// Open handles of the process, for checks that nothing is left open.
std::size_t open_internet_handles();
// Logins the process has made on FTP servers (control connections opened and not refused):
// what its exchanges cost the servers.
std::size_t ftp_logins();
// Closes the kept logged-in connections of every run (see internet_connect); false, and
// nothing closed, while a handle made with keep_login is open. A run's kept connections also
// close when the run ends.
bool ftp_close_kept_logins();

// Fetches `remote` into `local` through a temporary file beside it, which replaces `local`
// only when the whole file has arrived.
bool ftp_get_file(inet_handle conn, std::string_view remote, const std::filesystem::path& local,
                  int transfer_type);
bool ftp_put_file(inet_handle conn, const std::filesystem::path& local, std::string_view remote,
                  int transfer_type);
bool ftp_delete_file(inet_handle conn, std::string_view remote);
// Renames `from` to `to` on the server (RNFR, RNTO); whether an existing `to` is replaced is
// the server's choice.
bool ftp_rename_file(inet_handle conn, std::string_view from, std::string_view to);
bool ftp_create_directory(inet_handle conn, std::string_view folder);
// RMD: removes an empty folder; true when the server took it.
bool ftp_remove_directory(inet_handle conn, std::string_view folder);
// Whether the server's folder holds `remote` (a file or a folder), by a listing of its
// folder: unknown when the listing failed.
enum class ftp_presence { present, absent, unknown };
ftp_presence ftp_presence_of(inet_handle conn, std::string_view remote);
bool ftp_set_current_directory(inet_handle conn, std::string_view folder);
// The current remote folder: the login folder until it is set.
std::optional<std::string> ftp_get_current_directory(inet_handle conn);

struct ftp_entry {
  std::string name;
  bool folder = false;
  double size = 0;
};
// Lists the entries that match the search text ("folder/pattern", or a bare pattern for the
// current folder). The pattern is matched as Windows does: "*" and "?" wildcards, letter
// case ignored, "*.*" everything. `each` is called per entry in the server's order. False
// when the folder cannot be listed or its listing passes 16 MiB; a folder with no matching
// entry lists nothing and is no failure.
bool ftp_find_files(inet_handle conn, std::string_view search,
                    const std::function<void(const ftp_entry&)>& each);

}  // namespace hlv
