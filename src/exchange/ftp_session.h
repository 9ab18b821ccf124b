// A logged-in connection to the exchange's FTP server for a few operations of one step, from
// the connection settings as they are now. A login that fails marks the step unreachable; so
// does an operation after which the connection is lost. Quiet: the step's caller tells.
#pragma once

#include <string>
#include <string_view>

#include "exchange/exchange_step.h"
#include "family/net/internet.h"

namespace hlv {

class ftp_session {
 public:
  // `anyway`: also when the step has already given up on the exchange, for what must be
  // tidied after it (a lock let go).
  explicit ftp_session(exchange_step& step, bool anyway = false);
  ~ftp_session();
  ftp_session(const ftp_session&) = delete;
  ftp_session& operator=(const ftp_session&) = delete;

  bool ok() const { return conn_ != 0; }
  inet_handle conn() const { return conn_; }
  // After an operation that failed: true, and the step marked, when the failure was the
  // connection's rather than the server's refusal.
  bool lost();
  // The name of `name` in the exchange folder on the server.
  std::string remote(std::string_view name) const;

 private:
  exchange_step& step_;
  inet_handle open_ = 0, conn_ = 0;
};

// The trimmed server name, as the step's messages name it.
std::string exchange_host(const runtime& rt);

}  // namespace hlv
