// Exchange routing: every file the tablet exchanges with the office passes between the
// advisor's folder and one exchange folder, on the FTP server or on a local network share.
// Which of the two is decided anew at every call from the connection settings as they are
// then (workshop/connection.h), so settings saved in the options take effect at the next call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

enum class exchange_mode { none, ftp, share };

// FTP when it is switched on, otherwise the share when that is, otherwise none.
exchange_mode exchange_mode_now(const runtime& rt);

// The file's name in the advisor folder (doks_ and the advisor code as six digits),
// relative to the working folder: doks_000012\name.
std::string advisor_file_name(double advisor_code, std::string_view name);
// The file's name in the exchange folder on the server: the server folder trimmed, as a
// plain prefix.
std::string exchange_ftp_name(const runtime& rt, std::string_view name);
// The file's name in the share: the share folder with a separator added when it has none.
std::string exchange_share_name(const runtime& rt, std::string_view name);

// Fetches `name` from the exchange folder into the advisor folder and returns its
// advisor-folder name, or nothing when no file arrived (an earlier copy then stays as it
// was). With `probe` the FTP connection is tried first, as the order list does.
std::optional<std::string> fetch_into_advisor_folder(runtime& rt, std::string_view name,
                                                     double advisor_code, bool probe);

// Sends `name` from the advisor folder into the exchange folder; once it is there the
// advisor folder's copy is erased. On failure the file stays in the advisor folder.
bool send_from_advisor_folder(runtime& rt, std::string_view name, double advisor_code);

// Deletes `name` from the exchange folder; a failure is not reported.
void delete_from_exchange_folder(runtime& rt, std::string_view name);

// Deletes `name` from the FTP exchange folder, whatever the mode; the result is not kept.
void del_ftp(runtime& rt, std::string_view name);

}  // namespace hlv
