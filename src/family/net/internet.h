// The family's FTP routines (module internet). Each routine opens its own connection, does
// one thing and closes it again, except connect2ftp, which leaves its connection open in the
// run's variables hopen and hftpsession for its caller. They tell the user through the ui
// port as the family does and report success as their result.
//
// Remote names are passed whole (folder and file glued by the caller), relative to the
// folder the login starts in unless they begin with "/". Local names resolve against the
// current folder; backslashes are separators. Transfer type 1 is text, 2 binary.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"
#include "family/net/ftp_client.h"

namespace hlv {

// The agent name of the connection test, the order list's probe and TftpDir.
inline constexpr std::string_view agent_rkm = "HLV_RKM";

bool FtpGet(runtime& rt, std::string_view host, std::string_view user, std::string_view password,
            std::string_view remote_file, std::string_view local_file, int transfer_type);
// Sends as ftp_send does: the remote file is replaced whole or not at all.
bool FtpPut(runtime& rt, std::string_view host, std::string_view user, std::string_view password,
            std::string_view local_file, std::string_view remote_file, int transfer_type);
// True when connected; hopen and hftpsession then hold the open handles and the caller
// closes them (close_ftp_handles).
bool connect2ftp(runtime& rt, std::string_view host, std::string_view user,
                 std::string_view password);
bool FptDelete(runtime& rt, std::string_view host, std::string_view user, std::string_view password,
               std::string_view remote_file);
// False only when no internet handle can be had; a folder that exists already is no failure.
bool FtpCreateDir(runtime& rt, std::string_view host, std::string_view user,
                  std::string_view password, std::string_view remote_folder);

// How a transfer routine ended. Callers that go on with other transfers tell the failures
// apart: a server that cannot be had (nothing listens, no answer in time, the login refused:
// unreachable; the routine has told the user as its failure table says) or that stopped
// answering in the middle (lost) would only make every later transfer wait as long again.
// `missing`: the server answered that there is no such file (the fetch failed, and a listing
// of its folder that succeeded does not name it); any other failed fetch says nothing about
// whether the file is there. `stopped`: the transfer limits in force (net_options.h) ended
// it, the user's stop or the step's time; the step does nothing more on the server.
enum class ftp_result { done, no_library, unreachable, lost, failed, missing, stopped };

// FtpGet, FtpPut and FptDelete with the kind of failure. `quiet` shows no message and no
// notice: the caller tells the user once for many transfers.
ftp_result ftp_fetch(runtime& rt, std::string_view host, std::string_view user,
                     std::string_view password, std::string_view remote_file,
                     std::string_view local_file, int transfer_type, bool quiet = false);
// The file goes to the server under a temporary name in the same folder and is renamed into
// place once it has arrived whole, so that a reader there sees the old file or the new one,
// never a part; the temporary file of a failed send is removed when the server still answers.
// The temporary name is `temporary` (a bare name, in the remote file's folder) when given,
// for a caller that alone writes that file at the time; otherwise one of the form
// ftp_temporary_name gives, unique to this program run. `may_rename`, when given, is asked
// once the file has arrived: no, and the temporary file goes and the send fails.
ftp_result ftp_send(runtime& rt, std::string_view host, std::string_view user,
                    std::string_view password, std::string_view local_file,
                    std::string_view remote_file, int transfer_type, bool quiet = false,
                    std::string_view temporary = {}, const std::function<bool()>& may_rename = {});
// "hlvtmp_" PID "_" name ".tmp" in the remote file's folder: a name that no office program
// taking z_* or *.zlc picks up, and that this program knows as its own.
std::string ftp_temporary_name(std::string_view remote_file);
ftp_result ftp_remove(runtime& rt, std::string_view host, std::string_view user,
                      std::string_view password, std::string_view remote_file, bool quiet = false);

// Closes hftpsession, then hopen, each when it is open, and empties both variables.
void close_ftp_handles(runtime& rt);

// Fetches the remote file `name` as text over the connection in the run's variable osession
// (as a TftpDir publishes it) into `destination` followed by `name`, replacing that file.
// Sets the variable llsuccess; shows nothing and closes nothing. A name that is not a plain
// file name (a folder part, a drive, "..") is not fetched.
void downloads(runtime& rt, std::string_view name, std::string_view destination);

// The unsigned number four bytes hold, first byte least significant; missing bytes count 0.
std::uint32_t buf2dword(std::string_view four);

// The folder enumerator: lists a remote folder and the folders below it into csResult.
class TftpDir {
 public:
  struct row {
    std::string fpath;           // the entry's bare name, at most 250 characters
    std::uint32_t fileattr = 0;  // 16 a folder, 128 a file
    // On the row of a folder once it has been listed: its files and folders, and the bytes
    // of its files. Zero on every other row.
    std::uint32_t filecount = 0;
    std::uint32_t dircount = 0;
    double filesize = 0;  // a file's size in bytes
    bool isfile = false;
    bool processed = false;  // the walk has nothing more to do with the row
    bool accesserr = false;  // the walk could not enter the folder
    std::string fdir;        // the remote folder the entry was listed in, ending in "/"
  };

  // Connects with the agent "HLV_RKM"; nothing when the connection fails. The connection is
  // also published in the run's variable osession, for downloads.
  static std::unique_ptr<TftpDir> create(runtime& rt, std::string_view host, std::string_view user,
                                         std::string_view password, std::string_view folder = {},
                                         std::string_view pattern = "*.*");
  ~TftpDir();
  TftpDir(const TftpDir&) = delete;
  TftpDir& operator=(const TftpDir&) = delete;

  // Lists the current remote folder (at first the login folder followed by my_fol) into
  // csResult, adding rows.
  void EnumFiles();
  // Enters the next folder the walk has not dealt with: 1 entered (the folder is now the
  // current one), 0 it could not be entered (marked accesserr), -1 nothing left. Folders
  // more than the run's ftp_walk_depth (32) below the start are passed over, and no more
  // than ftp_walk_folders (10000) are entered.
  int NextNode();
  // Lists the starting folder and every folder below it, within NextNode's bounds. Names
  // that are not plain file names (a folder part, a drive) are not listed.
  void ScanFiles();

  // The current remote folder, or "#error#" when it cannot be had.
  std::string current_folder() const;

  inet_handle hinternet = 0;
  inet_handle hconnect = 0;
  std::string my_fol;
  std::string plk_typ = "*.*";
  std::vector<row> csResult;

 private:
  explicit TftpDir(runtime& rt) : rt_(&rt) {}
  runtime* rt_;
  bool moved_ = false;              // NextNode has left the starting folder
  std::string start_;               // the starting folder, ending in "/"
  int entered_count_ = 0;           // folders NextNode entered
  std::size_t entered_ = SIZE_MAX;  // row of the folder NextNode entered last
};

}  // namespace hlv
