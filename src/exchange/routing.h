// Exchange routing: every file the tablet exchanges with the office passes between the
// advisor's folder and one exchange folder, on the FTP server or on a local network share.
// Which of the two is decided anew at every call from the connection settings as they are
// then (workshop/connection.h), so settings saved in the options take effect at the next call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_step.h"
#include "family/core/runtime.h"
#include "family/core/staff_code.h"

namespace hlv {

enum class exchange_mode { none, ftp, share };

// FTP when it is switched on, otherwise the share when that is, otherwise none.
exchange_mode exchange_mode_now(const runtime& rt);

// The file's name in the advisor folder (doks_ and the advisor code as six digits),
// relative to the working folder: doks_000012\name.
std::string advisor_file_name(staff_code advisor_code, std::string_view name);
// The file's name in the exchange folder on the server: the server folder trimmed, as a
// plain prefix.
std::string exchange_ftp_name(const runtime& rt, std::string_view name);
// The file's name in the share: the share folder with a separator added when it has none.
std::string exchange_share_name(const runtime& rt, std::string_view name);

// Fetches `name` from the exchange folder into the advisor folder and returns its
// advisor-folder name, or nothing when no file arrived (an earlier copy then stays as it
// was). With `probe` the FTP connection is tried first, as the order list does. From a share
// the copy is in place and readable when this returns, and reaches the disk a moment later
// (copy_fetched, family/files/file_copy.h); until it has, a later fetch copies the file again.
std::optional<std::string> fetch_into_advisor_folder(runtime& rt, std::string_view name,
                                                     staff_code advisor_code, bool probe,
                                                     exchange_step* step = nullptr);
// How a fetch ended: the file arrived; the exchange answered that there is none (a server's
// listing that does not name it, a share that does not hold it); or anything else, which
// says nothing about whether the exchange folder holds the file.
enum class fetch_outcome { fetched, absent, failed };
struct fetch_result {
  fetch_outcome outcome = fetch_outcome::failed;
  std::string local;  // the advisor-folder name, when fetched
  explicit operator bool() const { return outcome == fetch_outcome::fetched; }
};
// Fetches as fetch_into_advisor_folder does, under another name in the advisor folder
// (`local_name`, relative to it), for a file whose own name there holds something that must
// not be replaced yet.
// `quiet` shows none of the transfer's notices and messages, whatever the step is.
fetch_result fetch_as(runtime& rt, std::string_view name, staff_code advisor_code,
                      std::string_view local_name, exchange_step& step, bool quiet = false);

// Sends `name` from the advisor folder into the exchange folder; once it is there the
// advisor folder's copy is erased. On failure the file stays in the advisor folder. The
// exchange folder only ever holds the earlier file or the whole new one: the file goes there
// under a temporary name and is renamed into place.
bool send_from_advisor_folder(runtime& rt, std::string_view name, staff_code advisor_code,
                              exchange_step* step = nullptr);

// The same for a file that must arrive byte for byte (a PDF): the advisor folder's file
// `local_name` (it may lie in a sub-folder, as do_wyslania\z_004711.pdf) goes to the exchange
// folder as `name` in a binary transfer, and is erased once it is there.
bool send_binary_as(runtime& rt, std::string_view local_name, std::string_view name,
                    staff_code advisor_code, exchange_step& step);

class exchange_lock;
// Sends `name` from the advisor folder while this tablet holds the exchange folder's lock of
// that name: through a temporary name that only the lock's holder writes (so that a send cut
// short leaves nothing that the next one does not replace), renamed into place only while
// the lock is still this tablet's. Erases the advisor folder's copy once it is there. Quiet:
// the caller tells how it went.
bool send_under_lock(runtime& rt, std::string_view name, staff_code advisor_code,
                     exchange_lock& lock, exchange_step& step);

// Deletes `name` from the exchange folder; false when it is still there or could not be
// reached, which is not reported.
bool delete_from_exchange_folder(runtime& rt, std::string_view name, exchange_step* step = nullptr);

// "Spróbuj ponownie..." titled "Transfer nieudany...": how a send that failed is told.
void tell_failed_transfer(runtime& rt);

// Deletes `name` from the FTP exchange folder, whatever the mode; the result is not kept.
void del_ftp(runtime& rt, std::string_view name);

}  // namespace hlv
