// A plain HTTP GET for the documents the program loads from the family's web server.
#pragma once

#include <string>
#include <string_view>

#include "family/core/result.h"
#include "family/core/runtime.h"

namespace hlv {

// The largest body http_get accepts, in bytes (the run's net_http_max_mb).
std::size_t http_body_limit(const runtime& rt);

// Loads http://host/path into `body`, with the run's time-outs, deadline, minimum rate and
// body limit (net_options.h). `host` is a plain "name" or "name:port" taken from a setting;
// anything else is refused before an address is made of it. A failure when the host is no plain
// host name, the server cannot be reached, stops answering, is too slow or past the deadline,
// sends a body past the limit, answers with anything but success, or the transfer limits in
// force end the load (net_options.h: the failure is then "stopped"); the failure says why, and
// `body` is then empty.
result<> http_get(const runtime& rt, std::string_view host, std::string_view path,
                  std::string& body);

}  // namespace hlv
