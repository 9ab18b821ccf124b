// The lock of one file of the exchange folder, so that tablets that fetch, merge and send
// the same intake record take turns, on every FTP server and share.
//
// The lock is a folder beside the file, hlvlock_z_004711.zlc (a name no office program that
// takes z_* or *.zlc picks up), made with the one operation that is atomic on every server
// and share: creating a folder (MKD, mkdir) fails for all but one tablet. Inside it the
// holder makes a folder named after a token of this taking, so that a tablet that finds the
// lock taken can tell one taking from the next. A lock whose token stays the same for
// con_blk seconds, counted on the finding tablet's own clock from when it first saw that
// token (no clock of the server's or another tablet's is trusted), was left by a tablet that
// stopped in the middle; it is removed, the token seen first and by its name (of the tablets
// that found it so one alone succeeds, and a lock taken anew meanwhile holds another token and
// stays), then the emptied folder. The holder looks once more that the lock is still its own
// just before it renames its record into place.
#pragma once

#include <string>
#include <string_view>

#include "exchange/exchange_step.h"

namespace hlv {

class exchange_lock {
 public:
  enum class state {
    held,         // this tablet has it
    busy,         // another tablet held it all the time this one waited
    refused,      // the exchange folder takes no folder (read-only, no such folder)
    unreachable,  // the step found the exchange unreachable, or was stopped
  };

  // Takes the lock of `name` in the exchange folder, waiting up to `patience_ms` for another
  // tablet to let it go.
  exchange_lock(exchange_step& step, std::string_view name, int patience_ms = 5000);
  // Lets the lock go when it is held, also when the step's time is over.
  ~exchange_lock();
  exchange_lock(const exchange_lock&) = delete;
  exchange_lock& operator=(const exchange_lock&) = delete;

  state result() const { return state_; }
  bool held() const { return state_ == state::held; }
  // Whether the lock is still this tablet's (nobody took it for one left behind).
  bool still_held();
  void release();

  // The lock folder's and the token folder's names as the exchange folder sees them.
  const std::string& folder() const { return folder_; }
  const std::string& token() const { return token_; }

 private:
  exchange_step& step_;
  std::string name_, folder_, token_;
  state state_ = state::unreachable;
};

// "hlvlock_" followed by the file name.
std::string lock_folder_name(std::string_view name);
// "hlvtmp_" followed by the file name and ".tmp": the temporary name of a file sent under
// its lock, which only the lock's holder writes.
std::string locked_temporary_name(std::string_view name);

}  // namespace hlv
