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

// One step of the workflow: a card's opening, a list's loading, a save, a round of the outbox.
// Once an operation of the step has found the exchange unreachable (the server does not
// answer or refuses the login, the share is not there), the step's later operations go on
// locally at once: nothing is fetched, sent or deleted, no message is shown, no time-out is
// waited for again. The step shows one message for it: that of the operation that found it
// (a send that fails so adds no "Spróbuj ponownie..." of its own). A step that is not quiet shows,
// before each transfer, a notice naming the server it waits for and for how long at most; a quiet
// one shows no message and no notice of the transfers, and its caller tells the user once.
class exchange_step {
 public:
  explicit exchange_step(runtime& rt, bool quiet = false) : rt_(rt), quiet_(quiet) {}
  exchange_step(const exchange_step&) = delete;
  exchange_step& operator=(const exchange_step&) = delete;

  bool unreachable() const { return unreachable_; }
  bool quiet() const { return quiet_; }
  void mark_unreachable() { unreachable_ = true; }
  // Whether the user has been told that the exchange is unreachable: a step tells it once.
  bool told() const { return told_; }
  void mark_told() { told_ = true; }
  // Before a transfer to the server: the notice of what is waited for.
  void waiting_for(const std::string& host);

 private:
  runtime& rt_;
  bool quiet_;
  bool unreachable_ = false;
  bool told_ = false;
};

// FTP when it is switched on, otherwise the share when that is, otherwise none.
exchange_mode exchange_mode_now(const runtime& rt);

// What a transfer to the FTP server waits for: "Łączenie z serwerem HOST (najwyżej N s)", N
// being the connection time-out that a server that does not answer costs.
std::string ftp_waiting_text(const runtime& rt);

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
// was). With `probe` the FTP connection is tried first, as the order list does. From a share
// the copy is in place and readable when this returns, and reaches the disk a moment later
// (wait_for_fetched_copies); until it has, a later fetch copies the file again.
std::optional<std::string> fetch_into_advisor_folder(runtime& rt, std::string_view name,
                                                     double advisor_code, bool probe,
                                                     exchange_step* step = nullptr);
// The same under another name in the advisor folder (`local_name`, a bare file name), for a
// file whose own name there holds something that must not be replaced yet.
std::optional<std::string> fetch_as(runtime& rt, std::string_view name, double advisor_code,
                                    std::string_view local_name, exchange_step& step);

// Sends `name` from the advisor folder into the exchange folder; once it is there the
// advisor folder's copy is erased. On failure the file stays in the advisor folder. The
// exchange folder only ever holds the earlier file or the whole new one: the file goes there
// under a temporary name and is renamed into place.
bool send_from_advisor_folder(runtime& rt, std::string_view name, double advisor_code,
                              exchange_step* step = nullptr);

// The same for a file that must arrive byte for byte (a PDF): the advisor folder's file
// `local_name` (it may lie in a sub-folder, as do_wyslania\z_004711.pdf) goes to the exchange
// folder as `name` in a binary transfer, and is erased once it is there.
bool send_binary_as(runtime& rt, std::string_view local_name, std::string_view name,
                    double advisor_code, exchange_step& step);

// Deletes `name` from the exchange folder; false when it is still there or could not be
// reached, which is not reported.
bool delete_from_exchange_folder(runtime& rt, std::string_view name, exchange_step* step = nullptr);

// "Spróbuj ponownie..." titled "Transfer nieudany...": how a send that failed is told.
void tell_failed_transfer(runtime& rt);

// Returns once every copy that share fetches made so far is on the disk; the program waits
// so at its end.
void wait_for_fetched_copies();

// Deletes `name` from the FTP exchange folder, whatever the mode; the result is not kept.
void del_ftp(runtime& rt, std::string_view name);

}  // namespace hlv
