#include "family/net/net_options.h"

#include <curl/curl.h>

#include <algorithm>

namespace hlv {

namespace {
// A positive whole number from a variable; a value too large for a long (or nan) is not set.
long seconds_var(const runtime& rt, std::string_view name, long fallback) {
  double v = rt.vars().number(name);
  // The range is checked before the cast because converting a double too large for long is
  // undefined. Fractions are cut: 2.9 gives 2, while 0.5 gives the fallback.
  return v >= 1 && v < 1e9 ? static_cast<long>(v) : fallback;
}

bool host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}
}  // namespace

net_timeouts net_timeouts_of(const runtime& rt) {
  net_timeouts d;
  return {seconds_var(rt, "net_connect_timeout", d.connect_s),
          seconds_var(rt, "net_response_timeout", d.response_s),
          seconds_var(rt, "net_low_speed_time", d.low_speed_s),
          seconds_var(rt, "net_http_deadline", d.http_deadline_s),
          seconds_var(rt, "net_http_min_rate", d.http_min_rate),
          seconds_var(rt, "net_http_max_mb", d.http_max_mb)};
}

namespace {
// Each thread has its own: a step's limits hold for the transfers of the thread it runs on,
// and a round beside the screen never ends the screen's transfers nor the other way round.
thread_local transfer_limits limits_in_force;
}  // namespace

transfer_limits_scope::transfer_limits_scope(transfer_limits l) : saved_(limits_in_force) {
  limits_in_force = l;
}

transfer_limits_scope::~transfer_limits_scope() {
  limits_in_force = saved_;
}

const transfer_limits& current_transfer_limits() {
  return limits_in_force;
}

bool transfer_limits_reached() {
  const transfer_limits& l = limits_in_force;
  if (l.stop && l.stop->load(std::memory_order_relaxed)) return true;
  return l.deadline != std::chrono::steady_clock::time_point::max() &&
         std::chrono::steady_clock::now() >= l.deadline;
}

bool net_library_ready() {
  // A function's static is made once even when threads ask at the same time.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

bool valid_host_port(std::string_view host) {
  std::string_view name = host, port;
  if (!host.empty() && host.front() == '[') {
    auto close = host.find(']');
    // At least two characters must stand between the brackets: "[::]" has close at 3 and passes,
    // "[:]" has 2 and fails.
    if (close == std::string_view::npos || close < 3) return false;
    for (char c : host.substr(1, close - 1))
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
            c == ':' || c == '.'))
        return false;
    name = {};
    std::string_view rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      if (port.empty()) return false;
    }
  } else {
    // An IPv6 address without brackets fails here: "fe80::1" splits into "fe80" and the port ":1",
    // which is not all digits.
    auto colon = host.find(':');
    if (colon != std::string_view::npos) {
      name = host.substr(0, colon);
      port = host.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-')
      return false;
    for (char c : name)
      if (!host_char(c)) return false;
  }
  if (!port.empty()) {
    // Five digits at most keep n within 99999, so the sum below cannot overflow.
    if (port.size() > 5) return false;
    long n = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return false;
  }
  return true;
}

bool breaks_command_line(std::string_view text) {
  // The length 3 is given because a plain literal would end at its NUL and the search would miss
  // that character.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void apply_net_options(CURL* easy, const net_timeouts& t, long min_rate) {
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  // A step's deadline nearer than the connect time-out is the connect's too; rounded up, so
  // that a connect that gives up finds the deadline passed.
  long connect_ms = t.connect_s * 1000;
  const auto deadline = current_transfer_limits().deadline;
  if (deadline != std::chrono::steady_clock::time_point::max()) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count() +
        1;
    connect_ms = static_cast<long>(std::clamp<long long>(left, 1, connect_ms));
  }
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
  curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, t.response_s);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, min_rate);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, t.low_speed_s);
}

}  // namespace hlv
