// What the FTP and HTTP transfers share: libcurl set up once, the time-outs that keep a dead
// or stalled server from freezing the tablet, and the check of host names taken from
// settings before they go into an address.
#pragma once

#include <atomic>
#include <chrono>
#include <string_view>

#include "family/core/runtime.h"

typedef void CURL;

namespace hlv {

// Seconds, each for one operation: a server that never answers costs connect_s, one that
// stops answering after the login up to response_s or low_speed_s. Callers that run several
// operations in a row give up on the rest once one has found the server unreachable
// (exchange/routing.h), so that a dead server costs one time-out per step, not one per
// operation. FTP transfers have no overall limit, which would cut large files on a slow
// line; the documents loaded over HTTP are small and block the screen while they load, so
// those have a deadline, a minimum rate and a size limit of their own.
struct net_timeouts {
  long connect_s = 20;         // TCP connect and, for FTP, greeting and login
  long response_s = 60;        // each FTP command's answer
  long low_speed_s = 60;       // a transfer slower than its minimum rate for this long is given up
  long http_deadline_s = 120;  // the whole HTTP download, connect included
  long http_min_rate = 256;    // bytes per second an HTTP download keeps up over low_speed_s
  long http_max_mb = 32;       // the largest HTTP body, in MiB
};

// The defaults, each replaced by the run's variable of that name when it is set to a
// positive number: net_connect_timeout, net_response_timeout, net_low_speed_time,
// net_http_deadline, net_http_min_rate, net_http_max_mb.
net_timeouts net_timeouts_of(const runtime& rt);

// What ends this thread's transfers early, whatever their own time-outs say: the stop that
// the user asked for ("Przerwij") and the time by which the step they belong to must be over
// (exchange/routing.h). A transfer that meets either ends within a few milliseconds, as one
// whose connection was lost (ftp_result::stopped).
struct transfer_limits {
  const std::atomic<bool>* stop = nullptr;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};
// Puts `l` in force on this thread for the scope's life, and what was in force before back
// after it.
class transfer_limits_scope {
 public:
  explicit transfer_limits_scope(transfer_limits l);
  ~transfer_limits_scope();
  transfer_limits_scope(const transfer_limits_scope&) = delete;
  transfer_limits_scope& operator=(const transfer_limits_scope&) = delete;

 private:
  transfer_limits saved_;
};
const transfer_limits& current_transfer_limits();
// True once the stop was asked for or the deadline has passed.
bool transfer_limits_reached();

// libcurl's global set-up, done once; false when libcurl cannot be used.
bool net_library_ready();

// A plain "host" or "host:port" (a name, an IPv4 address or a bracketed IPv6 address, port
// 1 to 65535), with nothing that would change the address it is put into: no scheme, user
// information, path, query, blanks or control characters.
bool valid_host_port(std::string_view host);

// True when `text` holds CR, LF or NUL, which would end a command line early.
bool breaks_command_line(std::string_view text);

// The options every transfer of this program sets: no proxy from the environment, no
// signals, the time-outs (the connect's no later than the deadline in force); a transfer slower
// than `min_rate` bytes per second for t.low_speed_s is given up.
void apply_net_options(CURL* easy, const net_timeouts& t, long min_rate = 1);

}  // namespace hlv
